// The program and its message file, fetched beside the page, as a host needs
// them: the compiled module, and the files of the program's root directory.

const programFile = 'zentob.wasm';
const messageFileName = 'vexlon.err';

export function loadProgram() {
  return Promise.all([
    WebAssembly.compileStreaming(fetch(programFile)),
    fetch(messageFileName).then((r) => (r.ok ? r.arrayBuffer() : null)),
  ]).then(([module, messages]) => ({
    module,
    files: new Map(messages === null ? [] : [[messageFileName, new Uint8Array(messages)]]),
  }));
}
