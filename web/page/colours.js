// The colours of each role, from the desktop's colours as the browser
// gives them, by the module's colour rule.
import { description } from "./description.js";
import { takeJson, wasm } from "./module.js";

const form = document.getElementById("form");

export function paintColours() {
  // Both read in one style pass: the probes go in together.
  const probes = ["ButtonFace", "ButtonText"].map((css) => {
    const probe = document.createElement("span");
    probe.style.color = css;
    return probe;
  });
  document.body.append(...probes);
  const [formColour, textColour] = probes.map((probe) => {
    const [r, g, b] = getComputedStyle(probe).color.match(/\d+/g).map(Number);
    return (r << 16) | (g << 8) | b;
  });
  for (const probe of probes) probe.remove();
  const hex = (colour) => `#${colour.toString(16).padStart(6, "0")}`;
  const roles = new Set(description.controls.map((control) => control.colour));
  for (const role of roles) {
    const { ownBackground, background, text } = takeJson(wasm.dunmere_colours(role, formColour, textColour));
    if (!ownBackground) continue;
    for (const element of form.querySelectorAll(`.colour-${role}`)) {
      element.style.backgroundColor = hex(background);
      element.style.color = hex(text);
    }
  }
}
