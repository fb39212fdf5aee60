// The page: picks files, runs the command line on them in the worker, shows its messages
// and offers what it wrote for download.
'use strict';

const $ = (id) => document.getElementById(id);

// ---- The worker ------------------------------------------------------------------------

const worker = new Worker(URL.createObjectURL(
    new Blob([$('worker-source').textContent], {type: 'text/javascript'})));
const waiting = new Map();
let nextId = 1;
let queue = Promise.resolve();

worker.onmessage = (event) => {
  const message = event.data;
  const request = waiting.get(message.id);
  if (!request) return;
  if (message.type === 'progress') {
    // A total not known ahead leaves the bar moving without a measure.
    if (message.total > 0) {
      $('progress').max = message.total;
      $('progress').value = message.done;
    } else {
      $('progress').removeAttribute('value');
    }
  } else if (message.type === 'status') {
    $('status').textContent = message.line;
  } else {
    waiting.delete(message.id);
    if (message.type === 'done') request.resolve(message);
    else request.reject(new Error(message.message));
  }
};

// Runs the command line `args` on `files` ([{path, bytes}]) one request at a time; the
// reply holds the exit status, standard output and error as lines, and the files written
// under `outputFolder` (or, without one, every file the run added).
function runCommand(args, files, outputFolder) {
  const run = () => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, {resolve, reject});
    worker.postMessage({id, args, outputFolder, files: files.map((f) => ({path: f.path, bytes: f.bytes}))});
  });
  const result = queue.then(run, run);
  queue = result.catch(() => {});
  return result;
}

// ---- Messages and downloads --------------------------------------------------------------

const exitMeaning = {0: 'done', 1: 'failed', 2: 'nothing ran', 3: 'partial: a value was not carried across, or something was left out or empty'};

function tell(lines) {
  const box = $('messages');
  box.textContent += lines.map((line) => line + '\n').join('');
  box.scrollTop = box.scrollHeight;
}

function tellRun(title, reply) {
  tell([`== ${title}: ${exitMeaning[reply.status] || 'exit ' + reply.status}`, ...reply.stdout, ...reply.stderr]);
}

function offerDownload(name, blob) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.textContent = `Download ${name} (${blob.size.toLocaleString('en')} bytes)`;
  item.append(link);
  $('downloads').append(item);
  link.focus();
}

// One file as itself; several (pictures, several databases) as one zip archive.
function offerFiles(files, zipName) {
  if (files.length === 0) return;
  if (files.length === 1) {
    offerDownload(files[0].name, new Blob([files[0].bytes]));
  } else {
    offerDownload(zipName, makeZip(files.map((f) => ({name: f.name, bytes: new Uint8Array(f.bytes)}))));
  }
}

async function readFiles(fileList, keepFolders) {
  const files = [];
  for (const file of fileList) {
    // A folder's files keep their place below it: a data file names its pictures so.
    let path = file.name;
    if (keepFolders && file.webkitRelativePath) path = file.webkitRelativePath.split('/').slice(1).join('/');
    files.push({name: file.name, path, bytes: await file.arrayBuffer()});
  }
  return files;
}

function codePageArgs() {
  const name = $('codepage').value;
  return name ? ['--codepage', name] : [];
}

function choice(name) {
  return document.querySelector(`input[name="${name}"]:checked`).value;
}

function baseName(name) {
  return name.replace(/\.[^.]*$/, '');
}

// ---- Palm databases to text ----------------------------------------------------------------

let databases = [];

async function showDatabases(fileList) {
  databases = (await readFiles(fileList, false)).filter((f) => /\.pdb$/i.test(f.name));
  const list = $('databases');
  list.replaceChildren();
  $('convert-pdb').disabled = databases.length === 0;
  for (const database of databases) {
    const box = document.createElement('div');
    box.className = 'database';
    const heading = document.createElement('h3');
    heading.textContent = database.name;
    const info = document.createElement('pre');
    info.tabIndex = 0;
    info.setAttribute('aria-label', `What is inside ${database.name}`);
    info.className = 'info';
    box.append(heading, info);
    list.append(box);
    const reply = await runCommand(['--info', database.path, ...codePageArgs()], [database]);
    info.textContent = [...reply.stdout, ...reply.stderr].join('\n');
    if (!/^Convertible:\s+yes/m.test(info.textContent)) {
      const check = document.createElement('button');
      check.type = 'button';
      check.textContent = `Check ${database.name}`;
      check.addEventListener('click', async () => {
        const result = await runCommand(['--check', database.path, ...codePageArgs()], [database]);
        info.textContent = [...result.stdout, ...result.stderr].join('\n');
        tellRun(`check ${database.name}`, result);
      });
      box.append(check);
    }
  }
}

// While a conversion runs the page says so (aria-busy), and its button waits.
function setBusy(button, busy) {
  button.disabled = busy;
  if (busy) {
    document.body.setAttribute('aria-busy', 'true');
    return;
  }
  document.body.removeAttribute('aria-busy');
  const progress = $('progress');
  if (!progress.hasAttribute('value')) progress.value = progress.max;
}

async function convertDatabases() {
  setBusy($('convert-pdb'), true);
  $('downloads').replaceChildren();
  const format = choice('format');
  const files = [];
  try {
    for (const database of databases) {
      const args = ['-i', database.path, '-o', 'converted', '--format=' + format,
        '--pictures=' + choice('pictures'), ...codePageArgs()];
      if ($('salvage').checked) args.push('--salvage');
      const reply = await runCommand(args, [database], 'converted');
      tellRun(`${database.name} to ${format}`, reply);
      $('status').textContent = `${database.name}: ${exitMeaning[reply.status] || reply.status} in ${Math.round(reply.milliseconds)} ms`;
      for (const file of reply.files) {
        const taken = files.some((f) => f.name === file.name);
        files.push({name: taken ? baseName(database.name) + '/' + file.name : file.name, bytes: file.bytes});
      }
    }
    offerFiles(files, databases.length === 1 ? baseName(databases[0].name) + '.zip' : 'converted.zip');
  } catch (error) {
    tell([`== the converter stopped: ${error.message}`]);
  } finally {
    setBusy($('convert-pdb'), false);
  }
}

// ---- Text to a Palm database ----------------------------------------------------------------

let textFiles = [];
const fieldTypes = ['AlphaNumeric', 'Boolean', 'Date', 'Time', 'DIcon', 'DINK', 'Alarm'];

function dataFile() {
  return textFiles.find((f) => /\.(txt|csv|json|jsonl)$/i.test(f.name) && !f.path.includes('/'));
}

function definitionFile() {
  return textFiles.find((f) => /\.xdf$/i.test(f.name));
}

// The names of a CSV file's header row (RFC 4180 quoting, a byte-order mark skipped).
function csvHeader(bytes) {
  let text = new TextDecoder('utf-8').decode(bytes);
  if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
  const names = [];
  let value = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { value += '"'; i++; }
      else if (c === '"') quoted = false;
      else value += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { names.push(value); value = ''; }
    else if (c === '\r' || c === '\n') break;
    else value += c;
  }
  names.push(value);
  return names;
}

async function showTextFiles(fileList, keepFolders) {
  textFiles = await readFiles(fileList, keepFolders);
  const data = dataFile();
  const definition = definitionFile();
  $('text-chosen').textContent = `Data file: ${data ? data.path : 'none'}; definition: ${definition ? definition.path : 'none'}; other files: ${textFiles.length - (data ? 1 : 0) - (definition ? 1 : 0)}`;
  const makeDefinition = !definition && data && /\.csv$/i.test(data.name);
  $('definition-maker').hidden = !makeDefinition;
  if (makeDefinition) {
    $('db-name').value = baseName(data.name).slice(0, 31);
    const rows = $('columns');
    rows.replaceChildren();
    csvHeader(data.bytes).forEach((name, i) => {
      const row = document.createElement('tr');
      const label = document.createElement('td');
      label.textContent = name;
      label.id = `column-${i}`;
      const cell = document.createElement('td');
      const select = document.createElement('select');
      select.setAttribute('aria-labelledby', `column-${i}`);
      select.dataset.column = name;
      fieldTypes.forEach((type, code) => select.add(new Option(type, String(code))));
      cell.append(select);
      row.append(label, cell);
      rows.append(row);
    });
  }
  $('convert-text').disabled = !(data && (definition || makeDefinition));
}

// windows-1252's bytes of `text`, or null when a character has none there.
function windows1252(text) {
  const high = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ';
  const bytes = [];
  for (const c of text) {
    const code = c.codePointAt(0);
    const at = high.indexOf(c);
    if (at >= 0) bytes.push(0x80 + at);
    else if (code < 0x80 || (code >= 0xa0 && code <= 0xff)) bytes.push(code);
    else return null;
  }
  return new Uint8Array(bytes);
}

// The definition the table describes, as a file, or a message saying why it cannot be one.
function madeDefinition(data) {
  const selects = [...$('columns').querySelectorAll('select')];
  const texts = [$('db-name').value, $('db-type').value, $('db-creator').value,
    ...selects.map((s) => s.dataset.column)];
  if (texts.some((t) => /["\r\n]/.test(t))) return 'A name in a definition cannot hold a quotation mark or a line break.';
  const quote = (t) => `"${t}"`;
  const lines = [quote(data.path), quote(baseName(data.path) + '.pdb'),
    [quote($('db-name').value), quote($('db-type').value), quote($('db-creator').value), selects.length].join(','),
    selects.map((s) => `${quote(s.dataset.column)},${s.value}`).join(',')];
  const text = lines.join('\r\n') + '\r\n';
  const ascii = /^[\x00-\x7f]*$/.test(text);
  const bytes = $('codepage').value === '' ? windows1252(text) : ascii ? new TextEncoder().encode(text) : null;
  if (!bytes) return 'A name holds a character the code page cannot hold; choose windows-1252 or rename the column.';
  return {name: baseName(data.name) + '.xdf', path: baseName(data.path) + '.xdf', bytes: bytes.buffer};
}

async function convertText() {
  setBusy($('convert-text'), true);
  $('downloads').replaceChildren();
  try {
    const data = dataFile();
    let definition = definitionFile();
    const inputs = [...textFiles];
    if (!definition) {
      definition = madeDefinition(data);
      if (typeof definition === 'string') {
        tell([`== ${definition}`]);
        return;
      }
      inputs.push(definition);
    }
    const form = (data.name.match(/\.(csv|json|jsonl)$/i) || [])[1];
    const args = ['-e', definition.path, ...codePageArgs()];
    if (form) args.push('--format=' + form.toLowerCase());
    const reply = await runCommand(args, inputs);
    tellRun(`${data.name} to a Palm database`, reply);
    const made = reply.files.filter((f) => /\.pdb$/i.test(f.name));
    offerFiles(made, 'databases.zip');
  } catch (error) {
    tell([`== the converter stopped: ${error.message}`]);
  } finally {
    setBusy($('convert-text'), false);
  }
}

// ---- Picking and dropping ------------------------------------------------------------------

function dropTarget(zone, take) {
  zone.addEventListener('dragover', (event) => { event.preventDefault(); zone.classList.add('over'); });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    take(event.dataTransfer.files);
  });
}

$('pdb-files').addEventListener('change', (event) => showDatabases(event.target.files));
$('text-files').addEventListener('change', (event) => showTextFiles(event.target.files, false));
$('text-folder').addEventListener('change', (event) => showTextFiles(event.target.files, true));
dropTarget($('pdb-drop'), (files) => showDatabases(files));
dropTarget($('text-drop'), (files) => showTextFiles(files, false));
$('convert-pdb').addEventListener('click', convertDatabases);
$('convert-text').addEventListener('click', convertText);
