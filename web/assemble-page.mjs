// Lays out the page as one self-contained index.html: the styles, the scripts, and the
// worker's source (the module's script, the WebAssembly inside it, then the worker's own),
// so the page works from any static host, from a local folder, and offline.
//   node web/assemble-page.mjs SITE_SOURCES MODULE_JS OUTPUT_HTML
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [sources, moduleScript, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');
// Inside a script element, "</script" would end it early.
const inline = (text) => text.replaceAll('</script', '<\\/script');
const parts = {
  'page.css': read(join(sources, 'page.css')),
  'worker': inline(read(moduleScript) + '\n' + read(join(sources, 'convert-worker.js'))),
  'zip.js': inline(read(join(sources, 'zip.js'))),
  'page.js': inline(read(join(sources, 'page.js'))),
};
const page = read(join(sources, 'index.html')).replace(/@@([a-z.]+)@@/g, (marker, name) => {
  if (!(name in parts)) throw new Error(`assemble-page: no part ${name}`);
  return parts[name];
});
writeFileSync(output, page);
