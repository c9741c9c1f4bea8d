// The table of field scenarios (tests/data/field_scenarios.txt), driven
// through the page in any engine: the driver gives the engine's keys,
// clicks, clipboard and drops; what holds is read in the page.
import { execFileSync } from "node:child_process";

// A tip that should have gone is seen within this, well before its own
// time (5 s) hides it.
const noTipWithin = 1500;

// The table as its one reader reads it (tools/field_scenarios, the command
// that DUNMERE_SCENARIOS gives): each scenario's title and steps, each
// step's verb, words and text, and for an expectation, what it expects.
const readScenarios = () =>
  JSON.parse(execFileSync("sh", ["-c", process.env.DUNMERE_SCENARIOS], { encoding: "utf8", maxBuffer: 1 << 24 }));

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
      if (step.expected !== undefined) {
        // A tip shows, and goes, a moment after its cause; one that stays
        // is seen before its own time would hide it.
        const wanted = step.expected;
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
