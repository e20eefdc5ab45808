// chromium.js: what the browser tests share. browserTools(<script>, {axe}) finds playwright-core
// (and axe-core, where asked) in build/node, where ./course installs them, and Debian's Chromium
// on the PATH (or COURSE_CHROMIUM), and gives launch(), which starts it headless as every test
// does. Where one of them is missing, the test says "skipped:" and why; in CI, where everything
// is installed, that is a failure.
/* eslint-env node */
"use strict";
const fs = require("fs");
const path = require("path");

function skip(script, reason) {
  if (process.env.CI === "true") {
    console.error(`${script}: ${reason} (CI must run every test)`);
    process.exit(1);
  }
  console.log(`skipped: ${reason}`);
  process.exit(0);
}

function findOnPath(names) {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

function browserTools(script, { axe = false } = {}) {
  let chromium;
  let axePath = null;
  try {
    ({ chromium } = require("playwright-core"));
    if (axe) axePath = require.resolve("axe-core/axe.min.js");
  } catch {
    skip(script, `${axe ? "playwright-core or axe-core is" : "playwright-core is"} not installed ` +
      `(./course test installs ${axe ? "them" : "it"} into build/node: see tests/walks/CMakeLists.txt)`);
  }
  const browserPath = process.env.COURSE_CHROMIUM || findOnPath(["chromium", "chromium-browser"]);
  if (!browserPath) skip(script, "chromium is missing (the Debian package chromium): no page was opened");
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  const launch = () => chromium.launch({
    executablePath: browserPath,
    headless: true,
    // Chromium will not start as root inside its sandbox; for everyone else it keeps it.
    chromiumSandbox: !root,
    // Nothing of Google's: this machine's network is closed, and a student's page is a file.
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  return { axePath, launch };
}

module.exports = { browserTools };
