// The elements that draw the window's controls, by the description's index.
import { description } from "./description.js";

export const controls = [];

// The input of a field of the conversion commands (numbered as the module numbers them).
export const fieldOf = (field) => controls[description.fields[field]];
// The field an input draws.
export const fieldNumber = (input) => description.fields.indexOf(Number(input.dataset.index));
