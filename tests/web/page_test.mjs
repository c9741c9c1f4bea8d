// The page in Debian's chromium, driven with real keys, clicks and taps
// (playwright-core), served from 127.0.0.1 as any web server would serve
// the site:
//   node --test tests/web/page_test.mjs
// with DUNMERE_SITE (the site's folder), DUNMERE_LAYOUT (the command that
// prints the window's layout: the tab ring and the arrow path),
// DUNMERE_SCENARIOS (the command that prints the table of field scenarios
// as read) and DUNMERE_GOLDEN (the conversions the native converter gives).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, describe, test } from "node:test";

import { chromium } from "playwright-core";

import { serve } from "../../web/serve.mjs";
import { placeAfter, runScenarios } from "./field_scenarios.mjs";
import { serveVersions, versionShown } from "./site_versions.mjs";

const site = process.env.DUNMERE_SITE;
const patience = 1000 * Number(process.env.DUNMERE_TEST_PATIENCE || 120);
const layoutLines = execFileSync("sh", ["-c", process.env.DUNMERE_LAYOUT], { encoding: "utf8" })
  .split("\n");
const listed = (key) => layoutLines.find((line) => line.startsWith(`${key} `)).split(" ").slice(1);
const golden = readFileSync(process.env.DUNMERE_GOLDEN, "utf8").trim().split("\n")
  .map((line) => line.split("\t"));

const field = (name) => `[data-name="${name}"]`;
const ready = "#form[data-ready]";
const focused = (page) => page.evaluate(() => document.activeElement?.dataset.name ?? document.activeElement?.className);

let server;
let origin;
let browser;
const problems = []; // console errors and warnings, failed requests, requests elsewhere

// A new context (its own storage, service worker and clipboard) with the
// page loaded and ready; every message it logs is watched.
async function openPage(options = {}) {
  const context = await browser.newContext({ locale: "en-US", ...options });
  context.setDefaultTimeout(patience);
  const page = await context.newPage();
  watch(page);
  await page.goto(origin);
  await page.waitForSelector(ready);
  return { context, page };
}

function watch(page) {
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`uncaught: ${error.message}`));
  page.on("request", (request) => {
    if (new URL(request.url()).origin !== origin) problems.push(`request elsewhere: ${request.url()}`);
  });
}

// Replaces a field's text with typed keys, as a user does.
// A text of thousands of digits goes in as one input, as an input method
// gives it, rather than key by key (seconds each).
async function typeInto(page, name, text) {
  await page.focus(field(name));
  await page.keyboard.press("Control+A");
  if (text.length > 64) {
    await page.keyboard.insertText(text);
  } else {
    await page.keyboard.type(text);
  }
}

// Replaces a field's text by a paste, with the keys a user presses.
async function pasteOver(page, name, text) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.click(field(name));
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Control+V");
}

// A text to drag (#source, its text in data-text), as another page or
// program hands one over.
function addDragSource(page) {
  return page.evaluate(() => {
    const source = document.createElement("span");
    source.id = "source";
    source.draggable = true;
    source.textContent = "drag me";
    source.addEventListener("dragstart", (event) => event.dataTransfer.setData("text/plain", source.dataset.text));
    document.body.append(source);
  });
}

// Drags `text` from #source (addDragSource) and drops it on the field
// `name`, at the place after `count` of its characters.
async function dragOnto(page, name, count, text) {
  await page.$eval("#source", (source, t) => { source.dataset.text = t; }, text);
  const place = await page.evaluate(`(${placeAfter})(...${JSON.stringify([name, count])})`);
  const box = await page.locator(field(name)).boundingBox();
  await page.dragAndDrop("#source", field(name), { targetPosition: { x: place.x - box.x, y: place.y - box.y } });
}

before(async () => {
  server = await serve(site);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
});

after(async () => {
  await browser?.close();
  server?.close();
});

describe("the window in the page", () => {
  test("converts as the native converter does, in both directions, by mouse and by keys", async () => {
    const { context, page } = await openPage();
    const rows = golden.filter(([, separator]) => separator === ".");
    // Every 80th row: short and long texts, signs, exponents, false input.
    const sample = rows.filter((_, i) => i % 80 === 0);
    assert.ok(sample.some(([mode]) => mode === "mm2mil") && sample.some(([mode]) => mode === "mil2mm"));
    for (const [mode, , input, expected] of sample) {
      const [from, to, button] = mode === "mm2mil" ? ["Edit1", "Edit2", "Button1"] : ["Edit3", "Edit4", "Button3"];
      await typeInto(page, from, input);
      if (mode === "mm2mil") {
        await page.click(field(button));
      } else {
        await page.focus(field(button));
        await page.keyboard.press("Enter");
      }
      assert.equal(await page.inputValue(field(to)), expected, `${mode} ${input}`);
    }
    await context.close();
  });

  test("a comma where the browser's language writes one, and the new separator when the language changes", async () => {
    const { context, page } = await openPage({ locale: "de-DE" });
    // The start texts are written so too.
    const texts = () => Promise.all(["Edit1", "Edit2", "Edit3", "Edit4"].map((name) => page.inputValue(field(name))));
    assert.deepEqual(await texts(), ["1", "39,37", "10", "0,254"]);
    const cases = [["Edit1", "Button1", "Edit2", "0,1", "3,93700787401575"],
                   ["Edit3", "Button3", "Edit4", "1,5", "0,0381"],
                   ["Edit1", "Button1", "Edit2", "0.1", "false input"]];
    for (const [from, button, to, input, expected] of cases) {
      await typeInto(page, from, input);
      await page.click(field(button));
      assert.equal(await page.inputValue(field(to)), expected, input);
    }
    // Chromium fires languagechange when its settings change; a test
    // changes the language through the DevTools protocol, which changes
    // navigator.language but fires nothing, so it fires the event itself.
    const devTools = await context.newCDPSession(page);
    await devTools.send("Emulation.setUserAgentOverride", {
      userAgent: await page.evaluate(() => navigator.userAgent), acceptLanguage: "en-GB" });
    await page.evaluate(() => dispatchEvent(new Event("languagechange")));
    await typeInto(page, "Edit3", "1.5");
    await page.click(field("Button3"));
    assert.equal(await page.inputValue(field("Edit4")), "0.0381");
    await context.close();
  });

  test("the separator of each language as this browser's own Intl writes it", async () => {
    // Languages whose separator (one character that a number text can hold)
    // differs from their language's or from the full stop, which the page
    // reads from its table: the browser is the reference.
    for (const locale of ["de-CH", "fr-FR", "pt-BR", "es-MX", "it-CH", "sv-SE"]) {
      const { context, page } = await openPage({ locale });
      const separator = await page.evaluate(() => new Intl.NumberFormat(navigator.language)
        .formatToParts(1.5).find((part) => part.type === "decimal").value);
      await typeInto(page, "Edit3", `1${separator}5`);
      await page.click(field("Button3"));
      assert.equal(await page.inputValue(field("Edit4")), `0${separator}0381`, locale);
      await context.close();
    }
  });

  test("the output fields sky-blue, in a light and a dark colour scheme", async () => {
    for (const colorScheme of ["light", "dark"]) {
      const { context, page } = await openPage({ colorScheme });
      const background = (name) => page.$eval(field(name), (element) => getComputedStyle(element).backgroundColor);
      assert.equal(await background("Edit2"), "rgb(166, 202, 240)", colorScheme);
      assert.equal(await background("Edit4"), "rgb(166, 202, 240)", colorScheme);
      assert.notEqual(await background("Edit1"), "rgb(166, 202, 240)", colorScheme);
      await context.close();
    }
  });

  test("the tab ring, the arrow path and the first focus with its text selected", async () => {
    const { context, page } = await openPage();
    const ring = listed("tab");
    assert.equal(await focused(page), ring[0]);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd,
                                                document.activeElement.value.length]).then(([s, e, n]) => s === 0 && e === n && n > 0), true);
    for (const name of [...ring.slice(1), ring[0]]) {
      await page.keyboard.press("Tab");
      assert.equal(await focused(page), name, "Tab");
    }
    for (const name of [...ring].reverse()) {
      await page.keyboard.press("Shift+Tab");
      assert.equal(await focused(page), name, "Shift+Tab");
    }
    // The arrows walk the path from a button, group boxes included, up to
    // a field, where they move the caret instead.
    const path = listed("arrows");
    let at = path.indexOf("Button1");
    await page.focus(field("Button1"));
    do {
      await page.keyboard.press("ArrowRight");
      at = (at + 1) % path.length;
      assert.equal(await focused(page), path[at], "Right");
    } while (!path[at].startsWith("Edit"));
    await page.keyboard.press("ArrowRight");
    assert.equal(await focused(page), path[at], "Right in a field");
    await page.focus(field("Button1"));
    await page.keyboard.press("ArrowLeft");
    assert.equal(await focused(page), path[path.indexOf("Button1") - 1], "Left");
    // In a field, Up and Down move the caret and leave the focus.
    await typeInto(page, "Edit3", "12");
    await page.keyboard.press("ArrowDown");
    assert.equal(await focused(page), "Edit3");
    await context.close();
  });

  test("whatever the arrow keys put the focus on shows it, a group box too", async () => {
    const { context, page } = await openPage();
    const path = listed("arrows");
    await page.focus(field("Button1"));
    for (let i = 0, at = path.indexOf("Button1"); i < path.length && !path[at].startsWith("Edit"); ++i) {
      const outline = await page.evaluate(() => {
        const style = getComputedStyle(document.activeElement);
        return style.outlineStyle === "none" ? 0 : parseFloat(style.outlineWidth);
      });
      assert.ok(outline >= 1, `${path[at]} holds the focus unseen`);
      await page.keyboard.press("ArrowDown");
      at = (at + 1) % path.length;
    }
    await context.close();
  });

  test("the about box: modal, closed by OK, Enter, Escape and its close box", async () => {
    const { context, page } = await openPage();
    for (const close of ["Enter", "Escape", "click OK", "click close"]) {
      await page.click(field("Button2"));
      const box = page.locator("#box");
      assert.equal(await box.evaluate((dialog) => dialog.open), true);
      assert.match(await box.innerText(), /Small tool for PCB calculation/);
      // The window takes no input meanwhile.
      await page.keyboard.type("9");
      await page.mouse.click(5, 5);
      assert.equal(await page.inputValue(field("Edit1")), "1");
      if (close === "click OK") await page.click("#box .ok");
      else if (close === "click close") await page.click("#box .close");
      else await page.keyboard.press(close);
      assert.equal(await box.evaluate((dialog) => dialog.open), false, close);
      assert.equal(await focused(page), "Button2", `the focus returns after ${close}`);
    }
    await context.close();
  });

  test("ciao: a window the page opened closes; a tab says that Dunmere is closed", async () => {
    const { context, page } = await openPage();
    const [own] = await Promise.all([context.waitForEvent("page"), page.evaluate((url) => { window.open(url, "_blank", "popup"); }, origin)]);
    watch(own);
    await own.waitForSelector(ready);
    await Promise.all([own.waitForEvent("close"), own.click(field("Button4"))]);
    await page.click(field("Button4"));
    await page.waitForSelector("#ended:not([hidden])");
    assert.equal(await page.isHidden("#form"), true);
    await page.click("#ended a");
    await page.waitForSelector(ready);
    await context.close();
  });

  test("pastes and drops: line breaks at the end dropped; a line break before the end, a tab or a NUL refused whole with a tip", async () => {
    const { context, page } = await openPage({ permissions: ["clipboard-read", "clipboard-write"] });
    const paste = (text) => pasteOver(page, "Edit1", text);
    // A text dropped from elsewhere, as the browser hands it over.
    const drop = (text) => page.$eval(field("Edit1"), (input, t) => {
      input.setSelectionRange(input.value.length, input.value.length);
      const data = new DataTransfer();
      data.setData("text/plain", t);
      const place = input.getBoundingClientRect();
      input.dispatchEvent(new DragEvent("drop", {
        dataTransfer: data, bubbles: true, cancelable: true, clientX: place.right - 2, clientY: place.top + 2 }));
    }, text);
    const oneLine = /holds one line/, noNul = /no NUL/, tab = /has a tab/;
    const cases = [
      // given, the field after a paste over "3", after a drop at its end, the tip
      ["25.4\n", "25.4", "325.4", null],
      ["25.4\r\n", "25.4", "325.4", null],
      ["25.4\r", "25.4", "325.4", null],
      ["25.4\u2029", "25.4", "325.4", null],
      ["2\t5", "3", "3", tab],
      ["25.4\u20285", "3", "3", oneLine],
      ["25.4\v5", "3", "3", oneLine],
      ["25.4\n5", "3", "3", oneLine],
      ["25.4\r5", "3", "3", oneLine],
      ["2\r\n5.4", "3", "3", oneLine],
      ["\n25.4", "3", "3", oneLine],
      ["25\0.4", "3", "3", noNul],
    ];
    for (const [given, pasted, dropped, tip] of cases) {
      for (const [how, expected] of [[paste, pasted], [drop, dropped]]) {
        await typeInto(page, "Edit1", "3");
        await page.$eval("#tip", (element) => { element.hidden = true; });
        await how(given);
        const name = `${JSON.stringify(given)} ${how === drop ? "dropped" : "pasted"}`;
        assert.equal(await page.inputValue(field("Edit1")), expected, name);
        if (tip) assert.match(await page.innerText("#tip"), tip, name);
        assert.equal(await page.isVisible("#tip"), tip !== null, name);
      }
    }
    // A paste is an edit like typing: Ctrl+Z takes it back, then the typing
    // before it. The browser pastes what the field takes whole.
    for (const [text, pasted] of [["5", "315"], ["25.4\r\n", "3125.4"]]) {
      await typeInto(page, "Edit1", "31");
      await page.evaluate((t) => navigator.clipboard.writeText(t), text);
      await page.keyboard.press("Control+V");
      assert.equal(await page.inputValue(field("Edit1")), pasted, JSON.stringify(text));
      await page.keyboard.press("Control+Z");
      assert.equal(await page.inputValue(field("Edit1")), "31", `${JSON.stringify(text)} undone`);
      await page.keyboard.press("Control+Z");
      assert.notEqual(await page.inputValue(field("Edit1")), "31", `the typing before ${JSON.stringify(text)} undone`);
    }
    const prevented = (text) => page.$eval(field("Edit1"), (input, t) => {
      const data = new DataTransfer();
      data.setData("text/plain", t);
      const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
      input.dispatchEvent(event);
      return event.defaultPrevented;
    }, text);
    assert.deepEqual([await prevented(""), await prevented("25.4"), await prevented("25.4\n5")], [false, false, true]);
    // What went in is what the engine reads.
    await paste("25.4\r\n");
    await page.click(field("Button1"));
    assert.equal(await page.inputValue(field("Edit2")), "1000");
    await context.close();
  });

  test("a text dropped goes in where it was dropped, never over the text there, and Ctrl+Z takes it back", async () => {
    const { context, page } = await openPage();
    await addDragSource(page);
    const dropInto = (text, count) => dragOnto(page, "Edit1", count, text);
    const cases = [
      // dropped, after how many characters, the selection before, the text after, the tip
      ["6", 2, [0, 5], "126345", null],  // all selected, as after Tab
      ["6\r\n", 2, [0, 5], "126345", null],
      ["6", 3, [2, 4], "123645", null],   // on the selection "34"
      ["6", 5, [5, 5], "123456", null],
      ["6\t7", 2, [0, 5], "12345", /has a tab/],
    ];
    for (const [text, count, [start, end], expected, tip] of cases) {
      await typeInto(page, "Edit1", "12345");
      await page.$eval(field("Edit1"), (input, [s, e]) => input.setSelectionRange(s, e), [start, end]);
      await dropInto(text, count);
      const name = `${JSON.stringify(text)} after ${count} over ${start}..${end}`;
      assert.equal(await page.inputValue(field("Edit1")), expected, name);
      if (tip) {
        assert.match(await page.innerText("#tip"), tip, name);
        continue;
      }
      await page.focus(field("Edit1"));
      await page.keyboard.press("Control+Z");
      assert.equal(await page.inputValue(field("Edit1")), "12345", `${name}, undone`);
    }
    await context.close();
  });

  test("the table of field scenarios, by real keys, clicks, pastes and drags", async () => {
    const { context, page } = await openPage({ permissions: ["clipboard-read", "clipboard-write"] });
    await addDragSource(page);
    const keyNames = { ctrl: "Control", shift: "Shift", Return: "Enter" };
    const checked = await runScenarios({
      evaluate: (source, ...args) => page.evaluate(`(${source})(...${JSON.stringify(args)})`),
      click: (selector) => page.click(selector),
      key: (name) => page.keyboard.press(name.split("+").map((part) => keyNames[part] ?? part.toUpperCase()
        .replace(/^(TAB|INSERT)$/, (key) => key[0] + key.slice(1).toLowerCase())).join("+")),
      type: (text) => page.keyboard.type(text),
      clipboard: (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text),
      drop: (name, at, text) => dragOnto(page, name, at, text),
    }, (seen, wanted, where) => assert.equal(seen, wanted, where), 5000);
    assert.ok(checked >= 30, `${checked} expectations checked`);
    await context.close();
  });

  test("an input method's text that would make a field too long is taken back whole, with the tip", async () => {
    const { context, page } = await openPage();
    const longest = 32767;
    await page.$eval(field("Edit1"), (input, n) => {
      input.focus();
      input.value = "7".repeat(n);
      input.setSelectionRange(n, n);
    }, longest - 2);
    const cdp = await context.newCDPSession(page);
    const compose = async (text) => {
      await cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
      await cdp.send("Input.insertText", { text });
    };
    await compose("123");
    assert.equal((await page.inputValue(field("Edit1"))).length, longest - 2, "never a number cut short");
    assert.match(await page.innerText("#tip"), /at most 32767 characters/);
    await compose("12");
    assert.equal(await page.$eval(field("Edit1"), (input) => input.value.slice(-3)), "712", "a text that fits goes in");
    await context.close();
  });

  test("a tip hides as soon as its field's text changes", async () => {
    const { context, page } = await openPage({ permissions: ["clipboard-read", "clipboard-write"] });
    const tipShows = async () => (await page.isVisible("#tip")) ? page.innerText("#tip") : null;
    // Why a paste was refused, until the next key types into the field.
    await pasteOver(page, "Edit1", "2.54\t3");
    assert.match(await tipShows(), /has a tab/);
    await page.keyboard.type("5");
    assert.equal(await tipShows(), null, "after typing");
    // A result's whole text, shown for the pointer, until the next
    // conversion writes another.
    await typeInto(page, "Edit1", "1E17");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await typeInto(page, "Edit1", "2E17");
    await page.focus(field("Button1"));
    await page.hover(field("Edit2"));
    await page.waitForSelector("#tip", { state: "visible" }); // after the tooltip's delay
    assert.equal(await tipShows(), "3.93700787401575E18");
    await page.keyboard.press("Enter");
    assert.equal(await page.inputValue(field("Edit2")), "7.8740157480315E18");
    assert.equal(await tipShows(), null, "after the conversion");
    await context.close();
  });

  test("pastes: a text over the limit refused whole with a tip", async () => {
    const { context, page } = await openPage({ permissions: ["clipboard-read", "clipboard-write"] });
    const paste = (text) => pasteOver(page, "Edit1", text);
    await paste("25.4\r\n");
    assert.equal(await page.inputValue(field("Edit1")), "25.4");
    await paste("7".repeat(32767));
    assert.equal((await page.inputValue(field("Edit1"))).length, 32767);
    await typeInto(page, "Edit1", "2");
    await paste("8".repeat(32768));
    assert.equal(await page.inputValue(field("Edit1")), "2");
    assert.equal(await page.isVisible("#tip"), true);
    assert.match(await page.innerText("#tip"), /at most 32767 characters/);
    // Typing into a full field is refused too.
    await paste("7".repeat(32767));
    await page.keyboard.press("End");
    await page.keyboard.type("1");
    assert.equal((await page.inputValue(field("Edit1"))).length, 32767);
    await context.close();
  });

  test("a number wider than its field shows whole on hovering and focusing; a double-click selects it all", async () => {
    const { context, page } = await openPage();
    await typeInto(page, "Edit1", "-10");
    await page.click(field("Button1"));
    const shown = await page.inputValue(field("Edit2"));
    assert.equal(shown, "-393.700787401575");
    // The pointer's tip after a tooltip's delay, not at once: the times the
    // pointer came and the tip showed, as the page saw them.
    await page.$eval(field("Edit2"), (input) => {
      window.entered = window.tipShown = null;
      input.addEventListener("mouseenter", () => { window.entered = performance.now(); }, { once: true });
      const tip = document.getElementById("tip");
      new MutationObserver(() => { if (!tip.hidden && window.tipShown === null) window.tipShown = performance.now(); })
        .observe(tip, { attributes: true });
    });
    await page.hover(field("Edit2"));
    await page.waitForSelector("#tip:not([hidden])");
    assert.equal(await page.innerText("#tip"), shown);
    const waited = await page.evaluate(() => window.tipShown - window.entered);
    assert.ok(waited >= 400, `the tip showed ${waited} ms after the pointer came`);
    await page.mouse.move(1, 1);
    await page.waitForSelector("#tip[hidden]", { state: "attached" });
    await page.focus(field("Edit1"));
    await page.keyboard.press("Tab");
    await page.waitForSelector("#tip:not([hidden])");
    assert.equal(await page.innerText("#tip"), shown);
    // A short number shows whole in its field: no tip.
    await typeInto(page, "Edit3", "10");
    await page.mouse.move(1, 1);
    await page.hover(field("Edit3"));
    await page.waitForTimeout(1000); // past a tooltip's delay
    assert.equal(await page.isHidden("#tip"), true);
    await typeInto(page, "Edit3", "-1.5E-3 x");
    await page.dblclick(field("Edit3"), { position: { x: 10, y: 10 } });
    assert.deepEqual(await page.$eval(field("Edit3"), (input) => [input.selectionStart, input.selectionEnd]), [0, 9]);
    await context.close();
  });

  // The window's controls as a phone shows them: their places, and their
  // text's size as drawn (its size times the window's scale, if any).
  const controlsSeen = (page) => page.$$eval("#form [data-name]", (elements) => elements.map((element) => {
    const r = element.getBoundingClientRect();
    const scale = r.width / element.offsetWidth;
    return { name: element.dataset.name, tag: element.tagName, left: r.left, top: r.top, right: r.right,
             bottom: r.bottom, text: parseFloat(getComputedStyle(element).fontSize) * scale };
  }));

  test("on a phone held upright (320, 360, 412) or sideways: the window uses the screen, legible, its buttons a finger's size", async () => {
    for (const [width, height] of [[320, 568], [360, 640], [412, 780], [780, 360]]) {
      const upright = height > width;
      const { context, page } = await openPage({ viewport: { width, height }, isMobile: true, hasTouch: true });
      const where = `${width} x ${height}`;
      assert.equal(await page.getAttribute("#form", "data-arrangement"), upright ? "stacked" : "defined", where);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), `${where}: scrolls sideways`);
      const frame = await page.locator("#form").boundingBox();
      // In the middle, as wide as the screen allows; sideways, whole on it.
      assert.ok(Math.abs(frame.x - (width - frame.x - frame.width)) <= 1, `${where}: the window stands at ${frame.x}, ${frame.width} wide`);
      if (upright) assert.ok(frame.width >= 0.85 * width, `${where}: the window is ${frame.width} wide`);
      else assert.ok(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight), `${where}: scrolls down`);
      const seen = await controlsSeen(page);
      const at = Object.fromEntries(seen.map((control) => [control.name, control]));
      for (const control of seen) {
        assert.ok(control.text >= 12, `${where}: ${control.name}'s text is ${control.text} pixels`);
        assert.ok(control.right <= width, `${where}: ${control.name} is off the screen`);
        if (control.tag === "INPUT") {
          assert.ok(control.right - control.left >= 24 && control.bottom - control.top >= 24, `${where}: ${control.name} is smaller than 24 x 24`);
        }
        if (control.tag === "BUTTON") assert.ok(control.bottom - control.top >= 44, `${where}: ${control.name} is ${control.bottom - control.top} high`);
      }
      if (upright) {
        assert.ok(at.GroupBox2.top >= at.GroupBox1.bottom, `${where}: the converters side by side`);
        assert.equal(at.GroupBox2.left, at.GroupBox1.left, `${where}: the converters in one column`);
        for (const name of ["Button2", "Button4"]) assert.ok(at[name].top >= at.GroupBox2.bottom, `${where}: ${name}`);
      }
      for (const name of ["Edit3", "Edit4", "Button3"]) {
        assert.ok(at[name].top > at.GroupBox2.top && at[name].bottom < at.GroupBox2.bottom, `${where}: ${name} left its converter`);
      }
      await page.tap(field("Edit1"));
      await page.keyboard.press("Control+A");
      await page.keyboard.type("2.54");
      await page.tap(field("Button1"));
      assert.equal(await page.inputValue(field("Edit2")), "100");
      // The about box's buttons, its close box too, a finger's size.
      await page.tap(field("Button2"));
      for (const button of ["#box .ok", "#box .close"]) {
        const size = await page.locator(button).boundingBox();
        assert.ok(size.width >= 44 && size.height >= 44, `${where}: ${button} is ${size.width} x ${size.height}`);
      }
      await page.tap("#box .close");
      if (upright) {
        // Turned sideways, the window is as defined again, and fills the screen anew.
        await page.setViewportSize({ width: height, height: width });
        await page.waitForFunction(() => document.getElementById("form").dataset.arrangement === "defined");
        assert.equal(await page.inputValue(field("Edit2")), "100");
      }
      await context.close();
    }
  });

  test("what a phone's browser reads of the page: its bar's colour, and fields it does not correct", async () => {
    const { context, page } = await openPage({ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true });
    const manifest = JSON.parse(readFileSync(`${site}/manifest.webmanifest`, "utf8"));
    assert.equal(await page.getAttribute('meta[name="theme-color"]', "content"), manifest.theme_color);
    for (const name of ["Edit1", "Edit2", "Edit3", "Edit4"]) {
      assert.equal(await page.getAttribute(field(name), "autocorrect"), "off", name);
      assert.equal(await page.getAttribute(field(name), "autocapitalize"), "off", name);
    }
    await context.close();
  });

  test("on a desktop the window stays as defined, at the left, whatever the screen's size", async () => {
    const { context, page } = await openPage({ viewport: { width: 1280, height: 800 } });
    assert.equal(await page.getAttribute("#form", "data-arrangement"), "defined");
    const frame = await page.locator("#form").boundingBox();
    const body = await page.evaluate(() => parseFloat(getComputedStyle(document.body).marginLeft));
    assert.equal(frame.x, body);
    const seen = await controlsSeen(page);
    assert.equal(seen.find((control) => control.name === "Label1").text, 11);
    await context.close();
  });

  test("a user's own text spacing: every caption on one line inside its control, laid out anew as it comes", async () => {
    // The text-spacing styles of WCAG's success criterion 1.4.12, put in
    // once the page has started, as a bookmarklet or an extension does.
    const { context, page } = await openPage({ bypassCSP: true });
    const captions = () => page.$$eval("#form button, #form span[data-name]", (elements) => elements.map((element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      const box = element.getBoundingClientRect(), lines = [...range.getClientRects()];
      return { name: element.dataset.name, lines: new Set(lines.map((line) => Math.round(line.top))).size,
               inside: lines.every((line) => line.left >= box.left - 0.5 && line.right <= box.right + 0.5) };
    }));
    const before = await page.locator(field("Button1")).boundingBox();
    await page.addStyleTag({ content: `* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
      word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }` });
    await page.waitForFunction((width) => document.querySelector('[data-name="Button1"]').getBoundingClientRect().width > width,
                               before.width);
    for (const caption of await captions()) {
      assert.equal(caption.lines, 1, `${caption.name} wraps`);
      assert.ok(caption.inside, `${caption.name}'s caption spills out of it`);
    }
    await context.close();
  });

  test("works offline once visited, and loads nothing from elsewhere", async () => {
    const { context, page } = await openPage();
    assert.equal(await page.title(), "Dunmere");
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The files are kept once the page is controlled by the service worker.
    await page.reload();
    await page.waitForSelector(ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    server.close();
    server.closeAllConnections();
    try {
      await page.reload();
      await page.waitForSelector(ready);
      await typeInto(page, "Edit1", "25.4");
      await page.click(field("Button1"));
      assert.equal(await page.inputValue(field("Edit2")), "1000");
    } finally {
      const port = Number(new URL(origin).port);
      server = await serve(site, port);
    }
    await context.close();
  });

  test("a new version shows on the second load at the latest; any other path gives a plain 404, online and offline", async () => {
    const versions = await serveVersions(site);
    const { address, version, nextVersion } = versions;
    const context = await browser.newContext({ locale: "en-US" });
    context.setDefaultTimeout(patience);
    try {
      // Not watched: the 404s and the offline requests log errors here, as they should.
      const page = await context.newPage();
      await page.goto(address);
      await page.waitForSelector(ready);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const versionOf = () => page.evaluate(versionShown);
      assert.equal(await versionOf(), version);
      // Chromium answers the window from the kept version itself, by the
      // worker's static route, without starting the worker.
      assert.equal(await page.evaluate(() => performance.getEntriesByType("navigation")[0].workerFinalSourceType),
                   "cache", "the window by the worker's static route");

      // The next version, served at the same address. The first reload
      // shows the kept version at once and fetches the next: its worker
      // keeps its files, takes over and drops the old version's.
      versions.next();
      await page.reload();
      await page.waitForSelector(ready);
      const caches = async () => String((await page.evaluate(() => caches.keys())).sort());
      for (const started = Date.now(); await caches() !== String(["dunmere-window", versions.nextCache].sort());) {
        assert.ok(Date.now() - started < patience, `the next version's worker took over: ${await caches()}`);
        await new Promise((later) => setTimeout(later, 100));
      }
      await page.reload();
      await page.waitForSelector(ready);
      assert.equal(await versionOf(), nextVersion, "the next version on the second reload");
      await typeInto(page, "Edit1", "25.4");
      await page.click(field("Button1"));
      assert.equal(await page.inputValue(field("Edit2")), "1000");
      const missing = await page.goto(`${address}nope/deeper`);
      assert.equal(missing.status(), 404);
      versions.stop();
      await page.goto(address);
      await page.waitForSelector(ready);
      assert.equal(await versionOf(), nextVersion, "the next version offline");
      const missingOffline = await page.goto(`${address}nope/deeper`);
      assert.equal(missingOffline.status(), 404);
      assert.match(await page.innerText("body"), /Not found/);
    } finally {
      await context.close();
      versions.close();
    }
  });

  test("a new version shows by the third load, however soon each follows the last, and stays", async () => {
    for (const pause of [0, 1000]) {
      const versions = await serveVersions(site);
      const context = await browser.newContext({ locale: "en-US" });
      context.setDefaultTimeout(patience);
      try {
        // Not watched: its requests go to a server of its own.
        const page = await context.newPage();
        await page.goto(versions.address);
        await page.waitForSelector(ready);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        versions.next();
        // Each load left as soon as it shows, or a second after.
        const shown = [];
        for (let load = 1; load <= 4; ++load) {
          await page.reload();
          await page.waitForSelector(ready);
          shown.push(await page.evaluate(versionShown) === versions.nextVersion ? "new" : "old");
          await new Promise((later) => setTimeout(later, pause));
        }
        assert.deepEqual(shown.slice(2), ["new", "new"], `the loads ${pause} ms apart showed ${shown}`);
        // Its worker takes over, and the old version's files go.
        await page.waitForFunction((next) => caches.keys().then((names) =>
          names.includes(next) && names.every((name) => name === next || name === "dunmere-window")), versions.nextCache);
      } finally {
        await context.close();
        versions.close();
      }
    }
  });

  test("a click beside the controls leaves the focus where it was", async () => {
    const { context, page } = await openPage();
    await typeInto(page, "Edit3", "2");
    const box = await page.locator(field("GroupBox1")).boundingBox();
    const form = await page.locator("#form").boundingBox();
    const beside = {
      "a label": () => page.click(field("Label1")),
      "a group box's empty part": () => page.mouse.click(box.x + 6, box.y + box.height - 6),
      "a group box's caption": () => page.click(`${field("GroupBox1")} .group-caption`),
      "the window": () => page.mouse.click(form.x + form.width - 4, form.y + form.height - 4),
    };
    for (const [where, click] of Object.entries(beside)) {
      await click();
      assert.equal(await focused(page), "Edit3", where);
    }
    const ring = listed("tab");
    await page.keyboard.press("Tab");
    assert.equal(await focused(page), ring[(ring.indexOf("Edit3") + 1) % ring.length]);
    await context.close();
  });

  test("a screen reader hears each result, and each group box holds its controls", async () => {
    const { context, page } = await openPage();
    for (const [text, heard] of [["25.4", "result in mils: 1000"], ["x", "result in mils: false input"]]) {
      await typeInto(page, "Edit1", text);
      await page.click(field("Button1"));
      await page.waitForFunction((h) => document.getElementById("said").textContent === h, heard);
      assert.equal(await page.getAttribute("#said", "aria-live"), "polite");
    }
    // The same result again is said again.
    await page.$eval("#said", (said) => { said.textContent = "-"; });
    await page.click(field("Button1"));
    await page.waitForFunction(() => document.getElementById("said").textContent === "result in mils: false input");
    const tree = await page.locator("#form").ariaSnapshot();
    for (const [group, held] of [["mm2mil", "millimetres to convert"], ["mil2mm", "mils to convert"]]) {
      const lines = tree.split("\n");
      const at = lines.findIndex((line) => line.includes(`group "${group}"`));
      assert.ok(at >= 0, tree);
      const inside = lines.slice(at + 1).filter((line) => /^\s{4,}/.test(line) || !line.trim());
      assert.match(lines.slice(at + 1, at + 1 + inside.length).join("\n"), new RegExp(`textbox "${held}"`), tree);
    }
    await context.close();
  });

  test("the about box: legible with forced colours, its OK a button in a dark scheme, its text on one line", async () => {
    const luminance = (rgb) => {
      const [r, g, b] = rgb.match(/\d+/g).slice(0, 3).map((c) => {
        const s = Number(c) / 255;
        return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const contrast = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    for (const forcedColors of ["none", "active"]) {
      for (const colorScheme of ["light", "dark"]) {
        const { context, page } = await openPage({ forcedColors, colorScheme, viewport: { width: 760, height: 600 },
                                                   screen: { width: 1920, height: 1080 } });
        const name = `${forcedColors} ${colorScheme}`;
        await page.click(field("Button2"));
        const seen = await page.evaluate(() => {
          const style = (selector) => getComputedStyle(document.querySelector(selector));
          const range = document.createRange();
          range.selectNodeContents(document.getElementById("box-text"));
          return {
            caption: [style("#box .caption").color, style("#box .caption").backgroundColor],
            icon: [style("#box .icon").color, style("#box .icon").backgroundColor],
            ok: [style("#box .ok").borderTopColor, style("#box").backgroundColor],
            lines: new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size,
          };
        });
        assert.ok(contrast(...seen.caption) >= 4.5, `${name}: the caption ${seen.caption}`);
        assert.ok(contrast(...seen.icon) >= 3, `${name}: the icon ${seen.icon}`);
        assert.ok(contrast(...seen.ok) >= 3, `${name}: the OK button's edge ${seen.ok}`);
        assert.equal(seen.lines, 1, `${name}: the text's lines`);
        await context.close();
      }
    }
    // On a screen 640 pixels wide the text wraps, its version kept whole.
    const { context, page } = await openPage({ viewport: { width: 640, height: 480 }, screen: { width: 640, height: 480 } });
    await page.click(field("Button2"));
    const lines = (selector) => page.$eval(selector, (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
    });
    assert.ok(await lines("#box-text") > 1, "the text on one line");
    assert.match(await page.innerText("#box-text .unbroken"), /^v 0\.1\.$/);
    assert.equal(await lines("#box-text .unbroken"), 1, "v 0.1. broken");
    await context.close();
  });

  test("a page whose module cannot be compiled says so", async () => {
    const versions = await serveVersions(site);
    versions.edit("index.html", /(<script type="application\/octet-stream" id="module">)[^<]*/, "$1AAAA");
    // Not watched: the failure is logged, as it should be.
    const context = await browser.newContext();
    context.setDefaultTimeout(patience);
    try {
      const page = await context.newPage();
      await page.goto(versions.address);
      await page.waitForSelector("#unloaded:not([hidden])");
      assert.match(await page.innerText("#unloaded"), /could not load/);
      assert.equal(await page.$("#form[data-ready]"), null);
    } finally {
      await context.close();
      versions.close();
    }
  });

  test("a page whose script does not run says so, with scripting off or the script blocked", async () => {
    const versions = await serveVersions(site);
    // A host that rewrites the page's inline script: its policy's hash no
    // longer matches, and the browser refuses to run it.
    versions.edit("index.html", /<script>(?![\s\S]*<script>)[\s\S]*<\/script>/, "<script>void 0</script>");
    try {
      for (const javaScriptEnabled of [false, true]) {
        // Not watched: the refused script is logged, as it should be.
        const context = await browser.newContext({ javaScriptEnabled });
        context.setDefaultTimeout(patience);
        const page = await context.newPage();
        await page.goto(versions.address);
        await page.waitForSelector("#stalled", { state: "visible" });
        assert.match(await page.innerText("#stalled"), /could not start: its script did not run/);
        await context.close();
      }
    } finally {
      versions.close();
    }
    // Where the script runs, the message is gone before anything shows.
    const { context, page } = await openPage();
    assert.equal(await page.$("#stalled"), null);
    await context.close();
  });

  test("passes the accessibility check", async () => {
    const axe = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
    // The check's script is put into the page from outside its own files,
    // which its Content-Security-Policy forbids, so this context sets it aside.
    const { context, page } = await openPage({ bypassCSP: true });
    await page.addScriptTag({ content: axe });
    for (const state of ["window", "about box", "closed"]) {
      if (state === "about box") await page.click(field("Button2"));
      if (state === "closed") {
        await page.keyboard.press("Escape");
        await page.click(field("Button4"));
        await page.waitForSelector("#ended:not([hidden])");
      }
      const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ["violations"] }));
      const violations = results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
      assert.deepEqual(violations, [], state);
    }
    await context.close();
  });
});

test("no page logged an error or a warning, or asked anything of another origin", () => {
  assert.deepEqual(problems, []);
});
