// The program's command line and environment from the page's address:
// ?args=/R60 (the words of the command tail, split at blanks) and
// ?env=NAME=VALUE, repeatable (env=\vexlon.err=/elsewhere.err). The browser
// decodes the percent escapes: one that is malformed stays as it is written,
// bytes that are not UTF-8 become U+FFFD, and the program gives its own answer
// to whatever text results. Only what a command line or an environment cannot
// hold at all is refused, with a plain message instead of a run.

export const nulMessage = (parameter) =>
  `The page's address gives ?${parameter}= a NUL character (%00), which a command line or an environment ` +
  'cannot hold. Remove it from the address and load the page again.';

// { args: [name, ...words], env: [[name, value], ...], problem: null or a message }
export function parsePageQuery(search, programName = 'zentob') {
  const query = new URLSearchParams(search);
  const tail = query.getAll('args').join(' ');
  const entries = query.getAll('env');
  const problem = tail.includes('\0') ? nulMessage('args') : entries.some((e) => e.includes('\0')) ? nulMessage('env') : null;
  const args = [programName, ...tail.split(' ').filter((word) => word !== '')];
  const env = entries.map((entry) => {
    const equals = entry.indexOf('=');
    return equals < 0 ? [entry, ''] : [entry.slice(0, equals), entry.slice(equals + 1)];
  });
  return problem === null ? { args, env, problem } : { args: [programName], env: [], problem };
}
