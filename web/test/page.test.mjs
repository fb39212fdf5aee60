// The page in the system's Chromium against the native program: every file the page offers
// for download must equal, byte for byte, what the program writes with the same settings,
// and every message the program gives must appear in the page.
// Environment: QM_NATIVE_PROGRAM (the command line program), QM_SITE (build-web/site),
// QM_INPUTS (the folder scripts/test-web.sh filled), QM_SCREENSHOTS (optional: a folder for
// the screenshots of each step), QM_FIGURES (optional: a file for the timings).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync,
  writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';
import {serveFolder} from './static-server.mjs';

const program = process.env.QM_NATIVE_PROGRAM;
const inputs = process.env.QM_INPUTS;
const shots = process.env.QM_SCREENSHOTS;
const work = mkdtempSync(join(tmpdir(), 'qm-page-'));
let server;
let browser;

before(async () => {
  server = await serveFolder(process.env.QM_SITE);
  browser = await chromium.launch({executablePath: process.env.QM_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox']});
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, {recursive: true, force: true});
});

// ---- The native program ------------------------------------------------------------------

let folders = 0;
function freshFolder(files) {
  const folder = join(work, String(++folders));
  mkdirSync(folder);
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
  return folder;
}

// Runs the program in `folder` without the caller's DUVODUVO_* settings.
function runNative(folder, args) {
  const env = Object.fromEntries(Object.entries(process.env).filter(([k]) => !k.startsWith('DUVODUVO_')));
  const started = performance.now();
  const run = spawnSync(program, args, {cwd: folder, env, timeout: 300000});
  return {status: run.status, stdout: run.stdout.toString(), stderr: run.stderr.toString(),
    milliseconds: performance.now() - started};
}

// Every file below `folder`: relative name -> bytes.
function filesBelow(folder, prefix = '', found = {}) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) filesBelow(path, prefix + name + '/', found);
    else found[prefix + name] = readFileSync(path);
  }
  return found;
}

function lines(text) {
  return text.split('\n').filter((line, i, all) => line !== '' || i < all.length - 1);
}

// A database's bytes with those that come from the clock blanked: the unique-ID seed and
// the records' unique IDs.
function withoutClock(bytes) {
  const copy = Buffer.from(bytes);
  copy.fill(0, 68, 72);
  const count = copy.readUInt16BE(76);
  for (let i = 0; i < count; i++) copy.fill(0, 78 + 8 * i + 4, 78 + 8 * i + 8);
  return copy;
}

function assertSameFiles(page, native, what) {
  assert.deepEqual(Object.keys(page).sort(), Object.keys(native).sort(), `${what}: the files`);
  for (const name of Object.keys(native)) {
    assert.ok(Buffer.compare(page[name], native[name]) === 0, `${what}: ${name} differs`);
  }
}

function figure(line) {
  console.log(line);
  if (process.env.QM_FIGURES) appendFileSync(process.env.QM_FIGURES, line + '\n');
}

// ---- The page ----------------------------------------------------------------------------

// The page as a static host serves it, or opened from its folder (`file:`).
async function openPage(url = server.url) {
  const context = await browser.newContext({acceptDownloads: true, viewport: {width: 960, height: 900}});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  return {page, errors, close: () => context.close()};
}

async function screenshot(page, name) {
  if (shots) await page.screenshot({path: join(shots, name)});
}

// The messages of the last run shown: its title line's meaning and the program's lines.
async function lastRun(page) {
  const text = await page.locator('#messages').textContent();
  const shown = lines(text);
  const start = shown.findLastIndex((line) => line.startsWith('== '));
  return {title: shown[start], lines: shown.slice(start + 1)};
}

// Waits for the run to end and takes what the page offers: name -> bytes (a zip unpacked
// by the system's unzip, which checks every file's CRC).
async function takeDownloads(page, runsBefore) {
  await page.waitForFunction((n) => (document.querySelector('#messages').textContent.match(/^== /gm) || []).length > n,
    runsBefore, {timeout: 600000});
  await page.waitForSelector('body:not([aria-busy])', {state: 'attached'});
  const links = page.locator('#downloads a');
  if (await links.count() === 0) return {};
  const [download] = await Promise.all([page.waitForEvent('download'), links.first().click()]);
  const name = download.suggestedFilename();
  const saved = join(work, `download-${++folders}-${name}`);
  await download.saveAs(saved);
  if (!name.endsWith('.zip')) return {[name]: readFileSync(saved)};
  const unpacked = saved + '.d';
  const unzip = spawnSync('unzip', ['-q', saved, '-d', unpacked]);
  assert.equal(unzip.status, 0, `unzip ${name}: ${unzip.stderr}`);
  return filesBelow(unpacked);
}

// What the page says of a run's end, by the program's exit status.
const outcomeOf = {0: 'done', 1: 'failed', 2: 'nothing ran', 3: 'partial: a value was not carried across, or something was left out or empty'};

function assertSameOutcome(run, native) {
  assert.ok(run.title.endsWith(': ' + outcomeOf[native.status]), `"${run.title}" for exit status ${native.status}`);
}

async function runsShown(page) {
  return ((await page.locator('#messages').textContent()).match(/^== /gm) || []).length;
}

// Picks the databases, waits for what --info shows of each, converts them as `options` say.
async function importInPage(page, files, options) {
  await page.selectOption('#codepage', options.codepage || '');
  await page.setInputFiles('#pdb-files', files);
  await page.waitForFunction((n) => [...document.querySelectorAll('.database pre.info')]
    .filter((pre) => pre.textContent !== '').length === n, files.length, {timeout: 120000});
  await page.check(`input[name="format"][value="${options.format}"]`);
  await page.check(`input[name="pictures"][value="${options.pictures}"]`);
  await page.setChecked('#salvage', Boolean(options.salvage));
  if (options.infoShot) await screenshot(page, options.infoShot);
  const before = await runsShown(page);
  const started = performance.now();
  await page.click('#convert-pdb');
  const files_ = await takeDownloads(page, before + files.length - 1);
  return {files: files_, milliseconds: performance.now() - started};
}

// Converts the databases picked once more and returns the milliseconds from the click to
// the download offered.
async function convertAgain(page) {
  const before = await runsShown(page);
  const started = performance.now();
  await page.click('#convert-pdb');
  await page.waitForFunction((n) => (document.querySelector('#messages').textContent.match(/^== /gm) || []).length > n,
    before, {timeout: 600000});
  await page.waitForSelector('body:not([aria-busy]) #downloads a', {state: 'attached'});
  return performance.now() - started;
}

function importArgs(name, options) {
  const args = ['-i', name, '-o', 'converted', `--format=${options.format}`, `--pictures=${options.pictures}`];
  if (options.codepage) args.push('--codepage', options.codepage);
  if (options.salvage) args.push('--salvage');
  return args;
}

// ---- Palm databases to text --------------------------------------------------------------

const importCases = [
  {name: 'example, classic text, BMP', database: 'notes.pdb', format: 'text', pictures: 'bmp'},
  {name: 'example, CSV, PNG', database: 'notes.pdb', format: 'csv', pictures: 'png'},
  {name: 'example, JSON, BMP, salvaging', database: 'notes.pdb', format: 'json', pictures: 'bmp', salvage: true},
  {name: 'database cut short, salvaged to CSV and PNG', database: 'cut.pdb', format: 'csv', pictures: 'png', salvage: true},
  {name: 'Cyrillic in windows-1251, classic text', database: 'cyrillic.pdb', format: 'text', pictures: 'bmp', codepage: 'windows-1251'},
  {name: 'Cyrillic in windows-1251, CSV', database: 'cyrillic.pdb', format: 'csv', pictures: 'bmp', codepage: 'windows-1251'},
  {name: 'Japanese in CP932, classic text', database: 'japanese.pdb', format: 'text', pictures: 'bmp', codepage: 'CP932'},
  {name: 'Japanese in CP932, JSON', database: 'japanese.pdb', format: 'json', pictures: 'png', codepage: 'CP932'},
  {name: 'the largest benchmark database, classic text', database: 'large.pdb', format: 'text', pictures: 'bmp', timed: true},
];

describe('Palm databases to text', () => {
  for (const c of importCases) {
    test(c.name, {timeout: 900000}, async () => {
      const bytes = readFileSync(join(inputs, c.database));
      const folder = freshFolder({[c.database]: bytes});
      const native = runNative(folder, importArgs(c.database, c));
      const info = runNative(folder, ['--info', c.database, ...(c.codepage ? ['--codepage', c.codepage] : [])]);
      const {page, errors, close} = await openPage();
      try {
        const result = await importInPage(page, [join(inputs, c.database)], c);
        assertSameFiles(result.files, filesBelow(join(folder, 'converted')), c.name);
        assert.equal(await page.locator('.database pre.info').textContent(),
          lines(info.stdout + info.stderr).join('\n'), 'what --info shows');
        const run = await lastRun(page);
        assert.deepEqual(run.lines, lines(native.stdout + native.stderr), 'the messages');
        assertSameOutcome(run, native);
        assert.deepEqual(errors, []);
        if (c.timed) {
          // The worker told the progress record by record, up to the last.
          assert.deepEqual(await page.evaluate(() => [document.querySelector('#progress').max,
            document.querySelector('#progress').value]), [32767, 32767], 'the progress bar');
          // The medians of three more runs each, taken in turn, beside the first run's.
          const pageTimes = [];
          const nativeTimes = [];
          for (let round = 0; round < 3; round++) {
            pageTimes.push(await convertAgain(page));
            rmSync(join(folder, 'converted'), {recursive: true});
            nativeTimes.push(runNative(folder, importArgs(c.database, c)).milliseconds);
          }
          const median = (times) => times.sort((a, b) => a - b)[1];
          figure(`${c.database}: in the page ${Math.round(median(pageTimes))} ms (from the click on Convert to ` +
            `the download offered; first run ${Math.round(result.milliseconds)} ms), native program ` +
            `${Math.round(median(nativeTimes))} ms (the whole process), ratio ` +
            `${(median(pageTimes) / median(nativeTimes)).toFixed(2)}`);
        }
      } finally {
        await close();
      }
    });
  }

  test('the page opened from its folder converts too', {timeout: 300000}, async () => {
    const folder = freshFolder({'notes.pdb': notes()});
    const options = {format: 'csv', pictures: 'bmp'};
    assert.equal(runNative(folder, importArgs('notes.pdb', options)).status, 0);
    const {page, errors, close} = await openPage(pathToFileURL(join(process.env.QM_SITE, 'index.html')).href);
    try {
      const result = await importInPage(page, [join(inputs, 'notes.pdb')], options);
      assertSameFiles(result.files, filesBelow(join(folder, 'converted')), 'from the folder');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  test('several databases at once come as one zip', {timeout: 300000}, async () => {
    const names = ['notes.pdb', 'cyrillic.pdb'];
    const folder = freshFolder(Object.fromEntries(names.map((n) => [n, readFileSync(join(inputs, n))])));
    const options = {format: 'csv', pictures: 'png'};
    for (const name of names) assert.equal(runNative(folder, importArgs(name, options)).status, 0);
    const {page, errors, close} = await openPage();
    try {
      const result = await importInPage(page, names.map((n) => join(inputs, n)), {...options, infoShot: 'web-info.png'});
      await screenshot(page, 'web-converted.png');
      assert.equal(await page.locator('#downloads a').getAttribute('download'), 'converted.zip');
      assertSameFiles(result.files, filesBelow(join(folder, 'converted')), 'two databases');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});

// ---- Bad inputs ----------------------------------------------------------------------------

function notes() {
  return readFileSync(join(inputs, 'notes.pdb'));
}

const badDatabases = [
  {name: 'not a database', bytes: () => Buffer.from('just some text\n')},
  {name: 'database cut short', bytes: () => notes().subarray(0, notes().length >> 1)},
  {name: 'application-info block', bytes: () => { const b = Buffer.from(notes()); b.writeUInt32BE(96, 52); return b; }},
  {name: 'record count beyond the file', bytes: () => { const b = Buffer.from(notes()); b.writeUInt16BE(500, 76); return b; }},
];

describe('bad databases give the messages of the command line', () => {
  for (const c of badDatabases) {
    test(c.name, {timeout: 120000}, async () => {
      const bytes = c.bytes();
      const folder = freshFolder({'in.pdb': bytes});
      const options = {format: 'text', pictures: 'bmp'};
      const native = runNative(folder, importArgs('in.pdb', options));
      const info = runNative(folder, ['--info', 'in.pdb']);
      const check = runNative(folder, ['--check', 'in.pdb']);
      assert.notEqual(native.status, 0);
      const file = join(work, `bad-${++folders}`);
      mkdirSync(file);
      writeFileSync(join(file, 'in.pdb'), bytes);
      const {page, errors, close} = await openPage();
      try {
        const result = await importInPage(page, [join(file, 'in.pdb')], options);
        assert.deepEqual(result.files, {}, 'nothing offered');
        const run = await lastRun(page);
        assert.match(run.title, /: failed$/);
        assert.deepEqual(run.lines, lines(native.stdout + native.stderr));
        assert.equal(await page.locator('.database pre.info').textContent(), lines(info.stdout + info.stderr).join('\n'));
        await page.getByRole('button', {name: 'Check in.pdb'}).click();
        await page.waitForFunction(() => /^== check/m.test(document.querySelector('#messages').textContent));
        assert.equal(await page.locator('.database pre.info').textContent(), lines(check.stdout + check.stderr).join('\n'));
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }
});

// ---- Text to a Palm database --------------------------------------------------------------

async function exportInPage(page, selector, paths, codepage) {
  await page.selectOption('#codepage', codepage || '');
  await page.setInputFiles(selector, paths);
  await page.waitForFunction(() => document.querySelector('#text-chosen').textContent !== '');
}

async function makeDatabaseInPage(page) {
  const before = await runsShown(page);
  await page.click('#convert-text');
  return takeDownloads(page, before);
}

const exportCases = [
  {name: 'example with its definition and pictures folder', folder: 'example', definition: 'notes.xdf', args: []},
  {name: 'Cyrillic CSV in windows-1251', folder: 'cyrillic', definition: 'cyrillic.xdf', args: ['--format=csv', '--codepage', 'windows-1251']},
  {name: 'Japanese CSV in CP932', folder: 'japanese', definition: 'japanese.xdf', args: ['--format=csv', '--codepage', 'CP932']},
  {name: 'data file one value short', folder: 'short-line', definition: 'd.xdf', args: [], fails: true},
  {name: 'picture file that is no picture', folder: 'not-a-picture', definition: 'd.xdf', args: [], fails: true},
  {name: 'definition cut short', folder: 'definition-cut', definition: 'd.xdf', args: [], fails: true},
  {name: 'definition with an unknown type code', folder: 'unknown-type', definition: 'd.xdf', args: [], fails: true},
];

describe('text to a Palm database', () => {
  for (const c of exportCases) {
    test(c.name, {timeout: 300000}, async () => {
      const source = join(inputs, c.folder);
      const folder = join(work, `export-${++folders}`);
      cpSync(source, folder, {recursive: true});
      const before = filesBelow(folder);
      const native = runNative(folder, ['-e', c.definition, ...c.args]);
      const made = Object.fromEntries(Object.entries(filesBelow(folder))
        .filter(([name, bytes]) => !before[name] || Buffer.compare(before[name], bytes) !== 0));
      const {page, errors, close} = await openPage();
      try {
        const codepage = c.args.includes('--codepage') ? c.args[c.args.indexOf('--codepage') + 1] : '';
        await exportInPage(page, '#text-folder', source, codepage);
        const files = await makeDatabaseInPage(page);
        const run = await lastRun(page);
        assert.deepEqual(run.lines, lines(native.stdout + native.stderr), 'the messages');
        if (c.fails) {
          assert.notEqual(native.status, 0);
          assert.match(run.title, /: failed$/);
          assert.deepEqual(files, {});
        } else {
          assert.ok([0, 3].includes(native.status), native.stderr);
          assertSameOutcome(run, native);
          const clockless = (all) => Object.fromEntries(Object.entries(all).map(([n, b]) => [n, withoutClock(b)]));
          assertSameFiles(clockless(files), clockless(made), c.name);
        }
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }

  test('a definition made in the page from the CSV header', {timeout: 300000}, async () => {
    // The program's own definition of the example, saved beside its CSV, is the reference.
    const folder = freshFolder({'notes.pdb': notes()});
    assert.equal(runNative(folder, ['-i', 'notes.pdb', '--format=csv', '--save-definition']).status, 0);
    const definition = readFileSync(join(folder, 'notes.xdf'), 'latin1').split('\r\n');
    const types = definition[3].split(',').filter((_, i) => i % 2 === 1);
    const page_ = join(work, `csv-${++folders}`);
    mkdirSync(page_);
    for (const [name, bytes] of Object.entries(filesBelow(folder))) {
      if (!/\.(xdf|pdb)$/.test(name)) writeFileSync(join(page_, name), bytes);
    }
    const native = runNative(folder, ['-e', 'notes.xdf', '--format=csv']);
    assert.equal(native.status, 0, native.stderr);
    const made = filesBelow(folder);
    const pdbName = 'notes.pdb';
    const {page, errors, close} = await openPage();
    try {
      await exportInPage(page, '#text-files', readdirSync(page_).map((n) => join(page_, n)));
      await page.waitForSelector('#definition-maker:not([hidden])');
      await page.fill('#db-name', 'Trip Notes');
      const selects = page.locator('#columns select');
      assert.equal(await selects.count(), types.length);
      for (let i = 0; i < types.length; i++) await selects.nth(i).selectOption(types[i]);
      await screenshot(page, 'web-definition.png');
      const files = await makeDatabaseInPage(page);
      assert.deepEqual(Object.keys(files), ['notes.pdb']);
      assert.ok(Buffer.compare(withoutClock(files['notes.pdb']), withoutClock(made[pdbName])) === 0,
        'the database made from the page\'s definition');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
});

// ---- Use without a mouse --------------------------------------------------------------------

test('every control is reached by the keyboard, has a name and shows its focus', {timeout: 120000}, async () => {
  const {page, close} = await openPage();
  try {
    const reached = new Set();
    for (let i = 0; i < 40; i++) {
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => {
        const e = document.activeElement;
        if (e === document.body) return null;
        const style = getComputedStyle(e);
        const name = e.labels?.[0]?.textContent || e.getAttribute('aria-label') ||
          (e.getAttribute('aria-labelledby') && document.getElementById(e.getAttribute('aria-labelledby'))?.textContent) || e.textContent;
        return {id: e.id || e.name + ':' + e.value, name: (name || '').trim(), outline: style.outlineStyle};
      });
      if (focused === null) break;  // past the last control
      reached.add(focused.id);
      assert.notEqual(focused.name, '', `${focused.id} has a name`);
      assert.notEqual(focused.outline, 'none', `${focused.id} shows its focus`);
    }
    for (const id of ['pdb-files', 'format:text', 'pictures:bmp', 'salvage', 'codepage', 'text-files', 'text-folder']) {
      assert.ok(reached.has(id), `${id} is reached by Tab`);
    }
  } finally {
    await close();
  }
});
