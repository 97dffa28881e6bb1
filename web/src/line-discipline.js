// A terminal's cooked mode, as the page's keyboard meets the program: typed
// characters are echoed and collected into a line; Backspace and Ctrl-U edit
// it; Enter hands it over ended by LF, as a terminal's line input delivers it
// (the program turns that LF into its CR LF, as on every terminal); Ctrl-D
// hands over what is typed without a line end, and on an empty line is the end
// of input; Ctrl-C is the console break. Pasted text arrives as one string
// with CR (or CR LF, or LF) between its lines and is handled character by
// character, the same as typed.

// The longest line the terminal holds, its line end not counted, in bytes.
export const longestLine = 4095;

const encoder = new TextEncoder();
// eslint-disable-next-line no-control-regex -- the escape character is what it looks for
const escapeSequence = /^\x1b(?:\[[0-?]*[ -/]*[@-~]|O.|.)?/s;

export class LineDiscipline {
  constructor() {
    this.characters = [];
    this.bytes = 0;
    this.afterCarriageReturn = false;
  }

  // Returns the events of `data` in order: { echo: text }, { line: bytes }
  // (a record to hand over, possibly empty for the end of input), { break: true }.
  feed(data) {
    const events = [];
    let echo = '';
    const emit = (event) => {
      if (echo !== '') events.push({ echo });
      echo = '';
      events.push(event);
    };
    const handOver = (text) => emit({ line: encoder.encode(text) });
    for (let i = 0; i < data.length;) {
      const escape = data[i] === '\x1b' ? escapeSequence.exec(data.slice(i)) : null;
      if (escape !== null) {
        i += escape[0].length;
        this.afterCarriageReturn = false;
        continue;
      }
      const character = String.fromCodePoint(data.codePointAt(i));
      i += character.length;
      const wasAfterCarriageReturn = this.afterCarriageReturn;
      this.afterCarriageReturn = character === '\r';
      switch (character) {
        case '\n':
          if (wasAfterCarriageReturn) break;
        // falls through: a line feed alone ends a line as Enter does
        case '\r':
          echo += '\r\n';
          handOver(`${this.take()}\n`);
          break;
        case '\x7f':
        case '\b':
          if (this.characters.length > 0) {
            this.bytes -= encoder.encode(this.characters.pop()).length;
            echo += '\b \b';
          }
          break;
        case '\x15':
          echo += '\b \b'.repeat(this.characters.length);
          this.take();
          break;
        case '\x04':
          handOver(this.take());
          break;
        case '\x03':
          echo += '^C';
          this.take();
          emit({ break: true });
          break;
        default:
          if (character < ' ' && character !== '\t') break;
          this.type(character, (shown) => { echo += shown; });
      }
    }
    if (echo !== '') events.push({ echo });
    return events;
  }

  type(character, show) {
    const size = encoder.encode(character).length;
    if (this.bytes + size > longestLine) return;
    this.characters.push(character);
    this.bytes += size;
    show(character);
  }

  // The line so far, which is then empty.
  take() {
    const text = this.characters.join('');
    this.characters = [];
    this.bytes = 0;
    return text;
  }
}
