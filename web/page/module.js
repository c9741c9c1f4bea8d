// The WebAssembly module the page carries: compiled at once from the base64
// in the page (one file holds a whole version, and nothing waits on a
// second request), and the texts that pass between it and the script.

// The module's exports, once it is loaded.
export let wasm = null;

// Compiles the module with the calls it makes of the page (`page`).
export function load(page) {
  const text = document.getElementById("module").textContent;
  let bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    const binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  }
  const imports = {
    page,
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      proc_exit(status) { throw new Error(`the module ended with status ${status}`); },
    },
  };
  const exports = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports).exports;
  exports._initialize();
  wasm = exports;
}

// Texts in the module's memory, as UTF-8: of a given size, or up to a NUL.
const decoder = new TextDecoder(), encoder = new TextEncoder();
export const memory = () => new Uint8Array(wasm.memory.buffer);
export const textAt = (address, size) =>
  decoder.decode(memory().subarray(address, size === undefined ? memory().indexOf(0, address) : address + size));
export const setInt32 = (address, value) => new DataView(wasm.memory.buffer).setInt32(address, value, true);

// A text the module hands over, in memory from its malloc: freed once read.
export function takeText(address) {
  if (address === 0) throw new RangeError("no memory for the module's answer");
  const text = textAt(address);
  wasm.free(address);
  return text;
}
export const takeJson = (address) => JSON.parse(takeText(address));

// A text handed to the module, in memory from its malloc, which it frees;
// its size goes to `sizeAddress`.
export function handText(text, sizeAddress) {
  const bytes = encoder.encode(text);
  const address = wasm.malloc(bytes.length + 1);
  if (address === 0) throw new RangeError("no memory for a text");
  memory().set(bytes, address);
  memory()[address + bytes.length] = 0;
  setInt32(sizeAddress, bytes.length);
  return address;
}

// Writes `text` into the module's memory at `address`, `size` bytes at most: how many went.
export const writeText = (text, address, size) => encoder.encodeInto(text, memory().subarray(address, address + size)).written;
