// The program and its message file, as a host needs them: the compiled module,
// and the files of the program's root directory. Served, they are fetched
// beside the page. Where the page cannot fetch (opened as a file: a browser
// refuses file:// fetches), they come from a classic script beside the page
// (zentob-program.js, the same bytes in base64), and the self-contained page
// carries that script inside; it sets self.zentobProgramFiles.

export const programFile = 'zentob.wasm';
export const messageFileName = 'vexlon.err';
export const programScript = 'zentob-program.js';

export const unreachableMessage =
  'zentob could not load its program (zentob.wasm) or its script zentob-program.js beside the page. ' +
  'Keep the files of the unpacked folder together, or open zentob.html, which holds everything.';

export function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function fromScriptFiles(scriptFiles) {
  const messages = scriptFiles[messageFileName];
  return WebAssembly.compile(decodeBase64(scriptFiles[programFile])).then((module) => ({
    module,
    files: new Map(messages === undefined ? [] : [[messageFileName, decodeBase64(messages)]]),
  }));
}

function fetched() {
  return Promise.all([
    fetch(programFile).then((r) => {
      if (!r.ok) throw new Error(`${programFile}: ${r.status}`);
      return r.arrayBuffer();
    }),
    fetch(messageFileName).then((r) => (r.ok ? r.arrayBuffer() : null)),
  ]).then(([program, messages]) => WebAssembly.compile(program).then((module) => ({
    module,
    files: new Map(messages === null ? [] : [[messageFileName, new Uint8Array(messages)]]),
  })));
}

// The classic script beside the page, loaded by a script element (allowed where fetch is not).
function scriptBeside(document) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = programScript;
    script.onload = () => (self.zentobProgramFiles ? resolve(self.zentobProgramFiles) : reject(new Error(unreachableMessage)));
    script.onerror = () => reject(new Error(unreachableMessage));
    document.head.append(script);
  });
}

export function loadProgram({ scope = self, document = self.document } = {}) {
  if (scope.zentobProgramFiles) return fromScriptFiles(scope.zentobProgramFiles);
  if (scope.location?.protocol === 'file:') return scriptBeside(document).then(fromScriptFiles);
  return fetched().catch(() => scriptBeside(document).then(fromScriptFiles));
}
