// The page in the browser engines besides Blink, with real keys and clicks:
// Gecko (Debian's firefox-esr, driven by puppeteer-core over WebDriver
// BiDi) and WebKit (WebKitGTK's MiniBrowser, driven through WebKitWebDriver
// by webdriver.mjs), each on an X display of its own, whose clipboard
// (xclip) a paste reads:
//   DUNMERE_ENGINE=firefox|webkit node --test tests/web/engines_test.mjs
// with DUNMERE_SITE, DUNMERE_LAYOUT, DUNMERE_SCENARIOS and DUNMERE_GOLDEN as
// for page_test.mjs.
// What these protocols cannot do here and page_test.mjs does in chromium: a
// real drop (the test here hands the page the event a drop brings), touch,
// colour schemes and forced colours, emulated screens, and the page offline
// (the server is the test's own, and stopping it would not be enough: the
// browser keeps its connections).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import puppeteer from "puppeteer-core";

import { serve } from "../../web/serve.mjs";
import { serveVersions, versionShown } from "./site_versions.mjs";
import { placeAfter, runScenarios } from "./field_scenarios.mjs";
import { KEYS, WebDriverSession } from "./webdriver.mjs";

const engine = process.env.DUNMERE_ENGINE;
const patience = 1000 * Number(process.env.DUNMERE_TEST_PATIENCE || 120);
const layoutLines = execFileSync("sh", ["-c", process.env.DUNMERE_LAYOUT], { encoding: "utf8" }).split("\n");
const listed = (key) => layoutLines.find((line) => line.startsWith(`${key} `)).split(" ").slice(1);
const golden = readFileSync(process.env.DUNMERE_GOLDEN, "utf8").trim().split("\n").map((line) => line.split("\t"));
const field = (name) => `[data-name="${name}"]`;

// One way to drive each engine: go to a page, run a function in it (its
// source and its arguments), click, press keys.
const drivers = {
  async firefox() {
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false, timeout: patience,
    });
    const page = await browser.newPage();
    page.setDefaultTimeout(patience);
    return {
      goto: (url) => page.goto(url),
      evaluate: (source, ...args) => page.evaluate(`(${source})(...${JSON.stringify(args)})`),
      click: (selector) => page.click(selector),
      async press(key, modifier) {
        if (modifier) await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        if (modifier) await page.keyboard.up(modifier);
      },
      type: (text) => page.keyboard.type(text),
      close: () => browser.close(),
    };
  },
  async webkit() {
    const session = await WebDriverSession.start("/usr/bin/WebKitWebDriver", {
      "webkitgtk:browserOptions": {
        binary: "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser", args: ["--automation"],
      },
    }, patience);
    return {
      goto: (url) => session.goto(url),
      evaluate: (source, ...args) => session.evaluate(String(source), ...args),
      click: (selector) => session.click(selector),
      press: (key, modifier) => session.keys(KEYS[key] ?? key, modifier ? [KEYS[modifier]] : []),
      type: (text) => session.keys(text),
      close: () => session.close(),
    };
  },
};

let server;
let origin;
let browser;

const focused = () => browser.evaluate(() => document.activeElement?.dataset.name ?? "");
const valueOf = (name) => browser.evaluate((selector) => document.querySelector(selector).value, field(name));

async function until(what, check) {
  for (const started = Date.now(); !(await check()); await new Promise((later) => setTimeout(later, 50))) {
    assert.ok(Date.now() - started < patience, `waited ${patience / 1000} s for ${what}`);
  }
}

// In the page: each button's and label's caption, how many lines it stands
// on and whether they stay inside the control across and down.
function captionsSeen() {
  return [...document.querySelectorAll("#form button, #form span[data-name]")].map((element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const box = element.getBoundingClientRect(), lines = [...range.getClientRects()];
    return {
      name: element.dataset.name,
      lines: new Set(lines.map((line) => Math.round(line.top))).size,
      across: lines.every((line) => line.left >= box.left - 0.5 && line.right <= box.right + 0.5),
      down: lines.every((line) => line.bottom <= box.bottom + 0.5),
    };
  });
}

// Another program copies `text`: xclip holds the X clipboard, once X
// hands the text over (xclip takes the clipboard as it goes into the
// background, a moment after it returns).
async function copy(text) {
  // (xclip goes on serving the text in the background: no pipe of ours stays open in it.)
  execFileSync("xclip", ["-selection", "clipboard"], { input: text, stdio: ["pipe", "ignore", "ignore"] });
  const served = () => execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8" });
  await until("the X clipboard to hold the text", () => served() === text);
}

async function open() {
  await browser.goto(origin);
  await until("the window", () => browser.evaluate(() => document.querySelector("#form[data-ready]") !== null));
}

async function typeInto(name, text) {
  await browser.click(field(name));
  await browser.press("a", "Control");
  await browser.type(text);
}

before(async () => {
  server = await serve(process.env.DUNMERE_SITE);
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await drivers[engine]();
});

after(async () => {
  await browser?.close();
  server?.close();
});

describe(`the window in ${engine}`, () => {
  test("stands as the description lays it out", async () => {
    await open();
    // Each control's place in the window, as the native layout gives it at
    // 96 pixels per inch (a label's size follows its caption in each engine).
    const places = await browser.evaluate(() => {
      const form = document.getElementById("form").getBoundingClientRect();
      return [...document.querySelectorAll("#form [data-name]")].map((element) => {
        const r = element.getBoundingClientRect();
        return [element.dataset.name, Math.round(r.left - form.left - 1), Math.round(r.top - form.top - 1),
                Math.round(r.width), Math.round(r.height)].join(" ");
      });
    });
    const expected = layoutLines.filter((line) => /^(GroupBox|Edit|Button)\d /.test(line));
    assert.deepEqual(places.filter((line) => !line.startsWith("Label")).sort(), expected.sort());
  });

  test("converts as the native converter does, by typed keys and clicks", async () => {
    await open();
    const rows = golden.filter(([, separator]) => separator === ".");
    const sample = rows.filter((_, i) => i % 160 === 0);
    for (const [mode, , input, expected] of sample) {
      const [from, to, button] = mode === "mm2mil" ? ["Edit1", "Edit2", "Button1"] : ["Edit3", "Edit4", "Button3"];
      await typeInto(from, input);
      await browser.click(field(button));
      assert.equal(await valueOf(to), expected, `${mode} ${input}`);
    }
  });

  test("a screen reader hears each result", async () => {
    await open();
    for (const [text, heard] of [["25.4", "result in mils: 1000"], ["x", "result in mils: false input"]]) {
      await typeInto("Edit1", text);
      await browser.click(field("Button1"));
      await until(`"${heard}" in the live region`,
                  () => browser.evaluate((h) => document.getElementById("said").textContent === h, heard));
    }
  });

  test("any other path is a plain 404", async () => {
    await browser.goto(`${origin}nope/deeper`);
    const shown = await browser.evaluate(() => [document.body.innerText.trim(), document.querySelector("#form") === null]);
    assert.deepEqual(shown, ["Not found", true]);
  });

  test("a new version shows on the second load at the latest", async () => {
    const versions = await serveVersions(process.env.DUNMERE_SITE);
    try {
      const versionOf = () => browser.evaluate(versionShown);
      const load = async () => {
        await browser.goto(versions.address);
        await until("the window", () => browser.evaluate(() => document.querySelector("#form[data-ready]") !== null));
      };
      await load();
      await browser.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await load();
      assert.equal(await browser.evaluate(() => navigator.serviceWorker.controller !== null), true,
                   "the worker serves the page");
      assert.equal(await versionOf(), versions.version);
      // The first load shows the kept version and fetches the next, whose
      // worker keeps its files and takes over.
      versions.next();
      await load();
      await until("the next version's worker", () => browser.evaluate(
        (cache) => caches.keys().then((names) => names.includes(cache) &&
          names.every((name) => name === cache || name === "dunmere-window")), versions.nextCache));
      await load();
      assert.equal(await versionOf(), versions.nextVersion, "the next version on the second load");
      await typeInto("Edit1", "25.4");
      await browser.click(field("Button1"));
      assert.equal(await valueOf("Edit2"), "1000");
    } finally {
      versions.close();
    }
  });

  test("the tab ring and a click beside the controls", async () => {
    await open();
    const ring = listed("tab");
    assert.equal(await focused(), ring[0]);
    for (const name of [...ring.slice(1), ring[0]]) {
      await browser.press("Tab");
      assert.equal(await focused(), name, "Tab");
    }
    await browser.click(field("Label1"));
    assert.equal(await focused(), ring[0], "after a click on a label");
  });

  test("the about box: its text on one line, closed by Escape, the focus back on about", async () => {
    await open();
    await browser.click(field("Button2"));
    await until("the about box", () => browser.evaluate(() => document.getElementById("box").open));
    const lines = await browser.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById("box-text"));
      return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
    });
    assert.equal(lines, 1);
    await browser.press("Escape");
    await until("the about box to close", () => browser.evaluate(() => !document.getElementById("box").open));
    assert.equal(await focused(), "Button2");
  });

  test("a paste or a drop goes in whole without its line breaks at the end, or not at all", async () => {
    await open();
    const seen = () => browser.evaluate((selector) => [document.querySelector(selector).value,
      document.getElementById("tip").hidden ? "" : document.getElementById("tip").textContent], field("Edit1"));
    // A paste: the X clipboard holds the text, Ctrl+V pastes it over the whole field.
    const paste = async (text) => {
      await copy(text);
      await browser.click(field("Edit1"));
      await browser.press("a", "Control");
      // The paste is done when text goes in or a tip says why none does
      // (WebKit inserts what it pastes itself once it has read the
      // clipboard, after the key's events).
      await browser.evaluate((selector) => {
        window.pasted = false;
        document.getElementById("tip").hidden = true;
        document.querySelector(selector).addEventListener("input", (event) => {
          if (event.inputType.startsWith("insert")) window.pasted = true;
        });
      }, field("Edit1"));
      await browser.press("v", "Control");
      await until("the paste", () => browser.evaluate(() => window.pasted || !document.getElementById("tip").hidden));
      return seen();
    };
    // A drop at the field's end: the event the browser hands over.
    const drop = async (text) => {
      await browser.evaluate((given, selector) => {
        const input = document.querySelector(selector);
        input.focus();
        input.setSelectionRange(input.value.length, input.value.length);
        const data = new DataTransfer();
        data.setData("text/plain", given);
        const place = input.getBoundingClientRect();
        input.dispatchEvent(new DragEvent("drop", {
          dataTransfer: data, bubbles: true, cancelable: true, clientX: place.right - 2, clientY: place.top + 2 }));
      }, text, field("Edit1"));
      return seen();
    };
    // Undo: Ctrl+Z; MiniBrowser binds no key to it, so there the editor's
    // own command, which Safari's Cmd+Z runs.
    const undo = () => (engine === "webkit" ? browser.evaluate(() => document.execCommand("undo"))
                                            : browser.press("z", "Control"));
    // A text the field takes whole, pasted by the browser itself.
    await typeInto("Edit1", "3");
    assert.equal((await paste("25.4"))[0], "25.4");
    await undo();
    assert.equal(await valueOf("Edit1"), "3", "the browser's paste undone");
    for (const [how, insert] of [["paste", paste], ["drop", drop]]) {
      await typeInto("Edit1", "3");
      const [taken] = await insert("25.4\r\n");
      assert.equal(taken, how === "paste" ? "25.4" : "325.4", how);
      // An edit like any other: Ctrl+Z takes it back.
      await undo();
      assert.equal(await valueOf("Edit1"), "3", `${how} undone`);
      await typeInto("Edit1", "3");
      const [kept, tip] = await insert("25.4\n5");
      assert.match(tip, /holds one line/, how);
      assert.equal(kept, "3", how);
    }
  });

  test("a character typed into a full field is refused with the tip", async () => {
    await open();
    await browser.evaluate((selector) => {
      const input = document.querySelector(selector);
      input.value = "7".repeat(32767);
      input.focus();
      input.setSelectionRange(32767, 32767);
    }, field("Edit1"));
    await browser.type("5");
    await until("the tip", () => browser.evaluate(() => !document.getElementById("tip").hidden));
    assert.match(await browser.evaluate(() => document.getElementById("tip").textContent), /at most 32767/);
    assert.equal(await browser.evaluate((selector) => document.querySelector(selector).value.length, field("Edit1")), 32767);
  });

  test("the table of field scenarios, by real keys and clicks, pastes from X and drops", async (t) => {
    await open();
    const skipped = [];
    const checked = await runScenarios({
      evaluate: (source, ...args) => browser.evaluate(source, ...args),
      click: (selector) => browser.click(selector),
      async key(name) {
        const [key, modifier] = name.split("+").reverse();
        const named = { Return: "Enter", ctrl: "Control", shift: "Shift" };
        // MiniBrowser binds no key to undo: there the editor's own command,
        // which Safari's Cmd+Z runs.
        if (engine === "webkit" && name === "ctrl+z") return browser.evaluate(() => document.execCommand("undo"));
        // Nor does it paste on Shift+Insert from WebDriver's keys: there the paste by Ctrl+V.
        if (engine === "webkit" && name === "shift+Insert") {
          skipped.push("MiniBrowser pastes on Ctrl+V, not Shift+Insert, from WebDriver's keys");
          return browser.press("v", "Control");
        }
        await browser.press(named[key] ?? key, modifier && (named[modifier] ?? modifier));
      },
      type: (text) => browser.type(text),
      async clipboard(text) {
        // GTK hands a browser the X clipboard's text up to its first NUL.
        if (text.includes("\0")) return "a NUL reaches the page as the end of the text";
        await copy(text);
      },
      // A drop: the event the browser hands over, at the place after `at` characters.
      drop: (name, at, text) => browser.evaluate(`(n, count, given) => {
        const input = document.querySelector(\`[data-name="\${n}"]\`);
        const place = (${placeAfter})(n, count);
        const data = new DataTransfer();
        data.setData("text/plain", given);
        input.dispatchEvent(new DragEvent("drop", {
          dataTransfer: data, bubbles: true, cancelable: true, clientX: place.x, clientY: place.y }));
      }`, name, at, text),
    }, (seen, wanted, where) => assert.equal(seen, wanted, where), 5000, skipped);
    for (const left of new Set(skipped)) t.diagnostic(`left out: ${left}`);
    assert.ok(checked >= 30, `${checked} expectations checked`);
  });

  test("a user's own text spacing: every caption on one line inside its control", async () => {
    await open();
    // The text-spacing styles of WCAG's success criterion 1.4.12, added to
    // the page's style sheet as an extension does (a policy that allows
    // the page's own style only still lets a sheet be changed).
    const width = await browser.evaluate(() => {
      document.styleSheets[0].insertRule(`* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
        word-spacing: 0.16em !important; }`, document.styleSheets[0].cssRules.length);
      return document.querySelector('[data-name="Button1"]').getBoundingClientRect().width;
    });
    await until("the window laid out anew", () => browser.evaluate(
      (before) => document.querySelector('[data-name="Button1"]').getBoundingClientRect().width > before, width));
    for (const { name, lines, across } of await browser.evaluate(captionsSeen)) {
      assert.equal(lines, 1, `${name} wraps`);
      assert.ok(across, `${name}'s caption spills out of it`);
    }
  });

  test("a least font size of 16 (Firefox's setting): every caption inside its control", { skip: engine !== "firefox" }, async () => {
    const own = await puppeteer.launch({
      browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false, timeout: patience,
      extraPrefsFirefox: { "font.minimum-size.x-western": 16 },
    });
    try {
      const page = await own.newPage();
      page.setDefaultTimeout(patience);
      await page.goto(origin);
      await page.waitForSelector("#form[data-ready]");
      for (const { name, lines, across, down } of await page.evaluate(captionsSeen)) {
        assert.equal(lines, 1, `${name} wraps`);
        assert.ok(across && down, `${name}'s caption spills out of it`);
      }
    } finally {
      await own.close();
    }
  });
});
