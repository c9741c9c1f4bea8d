// The table of field scenarios (tests/data/field_scenarios.txt), driven
// through the page in any engine: the driver gives the engine's keys,
// clicks, clipboard and drops; what holds is read in the page.
import { readFileSync } from "node:fs";

const table = new URL("../data/field_scenarios.txt", import.meta.url);

// A TEXT of the table: \n, \r, \t, \0, \\ and \uXXXX; COUNT× TEXT repeated.
function decode(written) {
  const repeat = /^(\d+)\u00d7 (.*)$/.exec(written);
  const text = (repeat ? repeat[2] : written).replace(/\\(u[0-9A-Fa-f]{4}|.)/g, (_, escape) =>
    escape.length === 5 ? String.fromCharCode(parseInt(escape.slice(1), 16))
      : ({ n: "\n", r: "\r", t: "\t", 0: "\0" })[escape] ?? escape);
  return repeat ? text.repeat(Number(repeat[1])) : text;
}

// How many words stand between a step's verb and its text (-1: no text).
const wordsBeforeText = { type: 0, tip: 0, clipboard: 0, set: 1, text: 1, drop: 2 };
// A tip that should have gone is seen within this, well before its own
// time (5 s) hides it.
const noTipWithin = 1500;
const expectations = new Set(["text", "selection", "first", "focus", "tip", "notip"]);

function readScenarios() {
  const scenarios = [];
  readFileSync(table, "utf8").split("\n").forEach((line, index) => {
    if (!line || line.startsWith("#")) return;
    const [verb] = line.split(" ", 1);
    if (verb === "scenario") {
      scenarios.push({ title: line.slice(9), steps: [] });
      return;
    }
    const before = wordsBeforeText[verb] ?? -1;
    const words = line.slice(verb.length + 1).split(" ");
    const step = { verb, line: index + 1, words: before < 0 ? words : words.slice(0, before) };
    if (before >= 0) step.text = decode(words.slice(before).join(" "));
    scenarios.at(-1).steps.push(step);
  });
  return scenarios;
}

// What an expectation says holds, as found() reports it.
function expected(step) {
  if (step.verb === "text" || step.verb === "tip") return step.text;
  if (step.verb === "notip") return "";
  if (step.verb === "focus") return step.words[0];
  return step.words.slice(1).join(" ");
}

// In the page: what a step of the table finds.
function found(verb, name) {
  const input = document.querySelector(`[data-name="${name}"]`);
  const tip = document.getElementById("tip");
  switch (verb) {
    case "focus": return document.activeElement?.dataset.name ?? "none";
    case "tip": case "notip": return tip.hidden ? "" : tip.textContent;
    case "text": return input.value;
    case "selection": return `${input.selectionStart} ${input.selectionEnd}`;
    default: {
      // The first character shown: the first whose end stands past the scroll.
      if (input.scrollLeft <= 0) return "0";
      const canvas = document.createElement("canvas").getContext("2d");
      canvas.font = getComputedStyle(input).font;
      let count = 0;
      while (count < input.value.length && canvas.measureText(input.value.slice(0, count + 1)).width <= input.scrollLeft) ++count;
      return String(count);
    }
  }
}

// In the page: the program writes a field's text, as a conversion does.
function programWrites(name, text) {
  const input = document.querySelector(`[data-name="${name}"]`);
  input.value = text;
  input.setSelectionRange(0, 0);
  input.scrollLeft = 0;
}

// In the page: where the place after `count` characters of a field stands
// in the viewport.
export function placeAfter(name, count) {
  const input = document.querySelector(`[data-name="${name}"]`);
  const style = getComputedStyle(input);
  const canvas = document.createElement("canvas").getContext("2d");
  canvas.font = style.font;
  const box = input.getBoundingClientRect();
  return {
    x: box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft) +
      canvas.measureText(input.value.slice(0, count)).width - input.scrollLeft,
    y: box.top + box.height / 2,
  };
}

// Runs every scenario through `driver`: { evaluate(fn, ...args), click(selector),
// key(name), type(text), clipboard(text), drop(name, at, text) }; `check(found,
// expected, where)` compares. The page starts fresh before the first.
// A driver's clipboard() may answer why it cannot put a text there: the
// steps up to the next clipboard are then left out, and said in `skipped`.
// Answers how many expectations it checked.
export async function runScenarios(driver, check, patience, skipped = []) {
  let checked = 0;
  for (const scenario of readScenarios()) {
    let leftOut = false;
    for (const step of scenario.steps) {
      if (leftOut && step.verb !== "clipboard") continue;
      const where = `${scenario.title}, line ${step.line}: ${step.verb}`;
      const [name, at] = step.words;
      if (expectations.has(step.verb)) {
        // A tip shows, and goes, a moment after its cause; one that stays
        // is seen before its own time would hide it.
        const wanted = expected(step);
        const within = step.verb === "notip" ? Math.min(patience, noTipWithin) : patience;
        let seen;
        for (const started = Date.now(); ; await new Promise((later) => setTimeout(later, 50))) {
          seen = await driver.evaluate(found, step.verb, name);
          if (seen === wanted || Date.now() - started > within) break;
        }
        check(seen, wanted, where);
        ++checked;
        continue;
      }
      switch (step.verb) {
        case "set": await driver.evaluate(programWrites, name, step.text); break;
        case "click": await driver.click(`[data-name="${name}"]`); break;
        case "key": for (const key of step.words) await driver.key(key); break;
        case "type": await driver.type(step.text); break;
        case "clipboard": {
          const cannot = await driver.clipboard(step.text);
          leftOut = Boolean(cannot);
          if (cannot) skipped.push(`${where}: ${cannot}`);
          break;
        }
        case "drop": await driver.drop(name, Number(at), step.text); break;
        default: throw new Error(`${where}: no such step`);
      }
    }
  }
  return checked;
}
