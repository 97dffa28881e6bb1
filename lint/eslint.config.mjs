// ESLint's recommended rules over every JavaScript file of the repository
// (scripts/lint.sh passes them all). The page's modules run in a browser tab
// or a Web Worker; everything else runs under Node, but the browser tests
// and figures hand functions to the page (puppeteer's evaluate), which run there.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/**", "build/**"] },
  js.configs.recommended,
  {
    files: ["**/*.js", "**/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.node },
  },
  {
    files: ["web/src/**/*.js"],
    languageOptions: { globals: { ...globals.browser, ...globals.worker } },
  },
  {
    files: ["web/tools/**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
