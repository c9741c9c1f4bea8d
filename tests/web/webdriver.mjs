// A small client of the W3C WebDriver protocol, enough to drive a page with
// real keys and clicks: WebKitWebDriver and WebKitGTK's MiniBrowser, which
// no npm package drives without a download.
import { spawn } from "node:child_process";
import { createServer } from "node:net";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// The WebDriver names of the keys the tests press.
export const KEYS = {
  Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Escape: "\uE00C", Insert: "\uE016",
};

async function freePort() {
  const server = createServer();
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  const { port } = server.address();
  await new Promise((closed) => server.close(closed));
  return port;
}

export class WebDriverSession {
  // Starts `driver` and a session of `capabilities` in it.
  static async start(driver, capabilities, patience) {
    const port = await freePort();
    const child = spawn(driver, [`--port=${port}`], { stdio: ["ignore", "ignore", "inherit"] });
    const base = `http://127.0.0.1:${port}`;
    for (const started = Date.now(); ; await new Promise((later) => setTimeout(later, 100))) {
      try {
        if ((await fetch(`${base}/status`)).ok) break;
      } catch {
        // not listening yet
      }
      if (Date.now() - started > patience || child.exitCode !== null) {
        child.kill();
        throw new Error(`${driver} did not answer on port ${port}`);
      }
    }
    const session = new WebDriverSession(child, base);
    const { sessionId } = await session.send("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
    session.path = `/session/${sessionId}`;
    return session;
  }

  constructor(child, base) {
    this.child = child;
    this.base = base;
    this.path = "";
  }

  async send(method, path, body) {
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }

  command(method, path, body) { return this.send(method, `${this.path}${path}`, body); }

  goto(url) { return this.command("POST", "/url", { url }); }

  // Runs `source` (the body of a function) with `args`; a promise it returns is awaited.
  evaluate(source, ...args) {
    return this.command("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1];
               Promise.resolve((${source})(...Array.from(arguments).slice(0, -1))).then(done, (e) => done({ failed: String(e) }));`,
      args,
    });
  }

  async element(selector) {
    const found = await this.command("POST", "/element", { using: "css selector", value: selector });
    return found[ELEMENT];
  }

  async click(selector) {
    await this.command("POST", `/element/${await this.element(selector)}/click`, {});
  }

  // Presses the keys one after another, with any modifiers held down.
  async keys(text, modifiers = []) {
    const actions = [];
    for (const key of modifiers) actions.push({ type: "keyDown", value: key });
    for (const key of text) actions.push({ type: "keyDown", value: key }, { type: "keyUp", value: key });
    for (const key of [...modifiers].reverse()) actions.push({ type: "keyUp", value: key });
    await this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.command("DELETE", "/actions");
  }

  async close() {
    try {
      await this.command("DELETE", "");
    } finally {
      this.child.kill();
    }
  }
}
