// Debian's firefox-esr, headless, through puppeteer-core speaking WebDriver
// BiDi to it: no driver of its own, nothing downloaded. A fresh profile
// folder each launch; puppeteer writes its preferences there (no updates,
// no telemetry, no first-run pages).
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';
import { completeDriver } from './driver.mjs';
import { freshFolder, removeFolder } from './processes.mjs';
import { puppeteerDriver } from './puppeteer-driver.mjs';

export function firefoxPath() {
  const path = process.env.FIREFOX ?? '/usr/bin/firefox-esr';
  if (!existsSync(path)) throw new Error(`${path} not found: install firefox-esr (scripts/install-deps.sh web) or set FIREFOX`);
  return path;
}

export const firefox = {
  id: 'firefox',
  async launch() {
    const profile = freshFolder('firefox');
    let browser;
    try {
      browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: firefoxPath(),
        headless: true,
        userDataDir: profile,
        protocolTimeout: 120000,
        extraPrefsFirefox: { 'app.update.enabled': false, 'network.captive-portal-service.enabled': false },
      });
    } catch (error) {
      removeFolder(profile);
      throw error;
    }
    return {
      version: await browser.version(),
      // A page in a browser context of its own (no cache shared with another), for the figures.
      openFreshPage: async () => {
        const context = await browser.createBrowserContext();
        const driver = completeDriver(await puppeteerDriver(context), 'firefox');
        return { ...driver, close: async () => { await driver.close(); await context.close().catch(() => {}); } };
      },
      openPage: async () => completeDriver(await puppeteerDriver(browser), 'firefox'),
      async close() {
        await browser.close().catch(() => {});
        removeFolder(profile);
      },
    };
  },
};
