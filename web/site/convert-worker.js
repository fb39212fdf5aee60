// The converter's worker: runs one command line at a time on files laid in a folder of the
// module's memory, and hands back what the run wrote, its messages and its exit status.
// The page's thread never waits on a conversion. The page makes the worker from the
// module's script (createConverter) followed by this one.
'use strict';

const jobFolder = '/job';
let current = null;  // the request running, for the module's callbacks
let converter = null;

function post(message, transfer) {
  self.postMessage(message, transfer || []);
}

function loadConverter() {
  if (!converter) {
    converter = createConverter({
      print: (line) => current.stdout.push(line),
      printErr: (line) => current.stderr.push(line),
      onProgress: (done, total) => post({type: 'progress', id: current.id, done, total}),
      onStatus: (line) => post({type: 'status', id: current.id, line}),
    });
  }
  return converter;
}

function makeFolders(FS, path) {
  let folder = '';
  for (const part of path.split('/').slice(0, -1)) {
    if (!part) continue;
    folder += '/' + part;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
  }
}

function removeTree(FS, path) {
  if (!FS.analyzePath(path).exists) return;
  if (FS.isDir(FS.stat(path).mode)) {
    for (const name of FS.readdir(path)) {
      if (name !== '.' && name !== '..') removeTree(FS, path + '/' + name);
    }
    FS.rmdir(path);
  } else {
    FS.unlink(path);
  }
}

// Every file under `folder`, as paths relative to it, sorted.
function listFiles(FS, folder, prefix, found) {
  for (const name of FS.readdir(folder).sort()) {
    if (name === '.' || name === '..') continue;
    const path = folder + '/' + name;
    if (FS.isDir(FS.stat(path).mode)) {
      listFiles(FS, path, prefix + name + '/', found);
    } else {
      found.push(prefix + name);
    }
  }
  return found;
}

function sameBytes(a, b) {
  if (!a || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function runCommandLine(module, args) {
  const encoder = new TextEncoder();
  const parts = args.map((arg) => encoder.encode(arg + '\0'));
  const length = parts.reduce((sum, part) => sum + part.length, 0);
  const pointer = module._malloc(length);
  let offset = 0;
  for (const part of parts) {
    module.HEAPU8.set(part, pointer + offset);
    offset += part.length;
  }
  try {
    return module._RunCommandLine(pointer, length);
  } finally {
    module._free(pointer);
  }
}

// request: {id, args, files: [{path, bytes}], outputFolder}. The files are laid under the
// job's folder, which is the run's working folder; what the run wrote under outputFolder
// comes back, or without one every file the run added or changed.
async function run(request) {
  const module = await loadConverter();
  const FS = module.FS;
  // The files of a job are the page's alone; emscripten's umask gives the program's new
  // files modes its own reads would refuse.
  FS.ignorePermissions = true;
  current = {id: request.id, stdout: [], stderr: []};
  removeTree(FS, jobFolder);
  FS.mkdir(jobFolder);
  FS.chdir(jobFolder);
  for (const file of request.files) {
    makeFolders(FS, jobFolder + '/' + file.path);
    FS.writeFile(jobFolder + '/' + file.path, new Uint8Array(file.bytes));
  }
  const started = performance.now();
  const status = runCommandLine(module, request.args);
  const milliseconds = performance.now() - started;
  const files = [];
  const output = jobFolder + (request.outputFolder ? '/' + request.outputFolder : '');
  const given = new Map(request.files.map((file) => [file.path, new Uint8Array(file.bytes)]));
  if (FS.analyzePath(output).exists) {
    for (const name of listFiles(FS, output, '', [])) {
      const bytes = FS.readFile(output + '/' + name);
      if (!request.outputFolder && sameBytes(given.get(name), bytes)) continue;
      files.push({name, bytes: bytes.buffer});
    }
  }
  FS.chdir('/');
  removeTree(FS, jobFolder);
  const reply = {type: 'done', id: request.id, status, milliseconds, stdout: current.stdout,
    stderr: current.stderr, files};
  current = null;
  post(reply, files.map((file) => file.bytes));
}

self.onmessage = (event) => {
  run(event.data).catch((error) => {
    post({type: 'failed', id: event.data.id, message: String(error && error.stack || error) + (error && error.errno ? ` (errno ${error.errno})` : '')});
  });
};
