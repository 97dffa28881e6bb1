// Debian's chromium, headless, through puppeteer-core (CDP), started as
// web/tools/chromium.mjs starts it for the figures too.
import { launchChromium } from '../chromium.mjs';
import { completeDriver } from './driver.mjs';
import { puppeteerDriver } from './puppeteer-driver.mjs';

export const chromium = {
  id: 'chromium',
  async launch() {
    const { browser, close } = await launchChromium();
    return {
      version: await browser.version(),
      openPage: async () => completeDriver(await puppeteerDriver(browser), 'chromium'),
      close,
    };
  },
};
