// What a person does with the page around the terminal: copy text, save a
// file, the buttons that stand in for keys a touch screen lacks.

// Copies text to the clipboard: the asynchronous clipboard where the page has
// it, else the copy command on a hidden text area (a page served over plain
// http has no navigator.clipboard). Resolves with whether it was copied.
export async function copyText(text) {
  try {
    if (navigator.clipboard?.writeText !== undefined) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // refused: try the copy command
  }
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.append(area);
  area.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  area.remove();
  return copied;
}

// Offers bytes as a file to save.
export function download(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// Ctrl-C or Ctrl-Shift-C: copy, when text is selected, instead of a break.
export function isCopyKey(event) {
  return event.type === 'keydown' && event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'c';
}
