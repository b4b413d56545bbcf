// The browser game's sites as a web host gets them (scripts/lay-out-web-site): besides
// index.html, every file's name holds the first 16 hexadecimal digits of its SHA-256, so a host may
// let browsers keep it for ever, and index.html names exactly those files. The same check finds
// the faults it is for in broken copies of the site.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const site = process.env.GRIDBLOOM_SITE;
const testSite = process.env.GRIDBLOOM_TEST_SITE;

// Every file the page loads, by the name it was built with; the test page adds its probe.
const pageFiles = ['LICENSE.txt', 'favicon.ico', 'gridbloom-data.js', 'gridbloom-page.js', 'gridbloom.css',
                   'gridbloom.data.gz', 'gridbloom.js', 'gridbloom.wasm'];
const testPageFiles = [...pageFiles, 'game-probe.js'].sort();

const hashedName = /^([^.]+)\.([0-9a-f]{16})(\..+)$/;

// The addresses in index.html that lead into the site: every href, src and data- attribute's
// value without a scheme.
function localAddresses(html) {
  const addresses = [];
  for (const match of html.matchAll(/\s(?:href|src|data-[a-z-]+)="([^"]*)"/g)) {
    if (!/^[a-z][a-z0-9+.-]*:/i.test(match[1])) addresses.push(match[1]);
  }
  return addresses;
}

// What is wrong with the site in folder: an empty list when nothing is. built lists the names the
// files were built with (the digest taken out), which must be there, each once.
function faultsOf(folder, built) {
  const faults = [];
  const entries = fs.readdirSync(folder, { withFileTypes: true });
  const files = [];
  for (const entry of entries) {
    if (!entry.isFile()) faults.push(`${entry.name} is not a file`);
    else if (entry.name !== 'index.html') files.push(entry.name);
  }
  if (!entries.some((entry) => entry.name === 'index.html')) return [...faults, 'no index.html'];
  const builtNames = [];
  for (const name of files) {
    const parts = hashedName.exec(name);
    if (!parts) {
      faults.push(`${name} has no digest in its name`);
      builtNames.push(name);
      continue;
    }
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, name))).digest('hex');
    if (digest.slice(0, 16) !== parts[2]) faults.push(`${name}: its content's digest is ${digest.slice(0, 16)}`);
    builtNames.push(parts[1] + parts[3]);
  }
  const missing = built.filter((name) => !builtNames.includes(name));
  const unexpected = builtNames.filter((name) => !built.includes(name));
  if (missing.length) faults.push(`missing: ${missing.join(', ')}`);
  if (unexpected.length) faults.push(`not of the page: ${unexpected.join(', ')}`);

  const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  if (/\{\{|@[A-Z_]+@/.test(html)) faults.push('index.html holds a name that was not filled in');
  const named = localAddresses(html);
  const unnamed = files.filter((name) => !named.includes(name));
  const absent = named.filter((name) => !files.includes(name));
  if (unnamed.length) faults.push(`index.html does not name ${unnamed.join(', ')}`);
  if (absent.length) faults.push(`index.html names ${absent.join(', ')}, which the site does not hold`);
  return faults;
}

test('the page\'s site: every file but index.html named by its content, and index.html names exactly them',
     () => {
  assert.deepEqual(faultsOf(site, pageFiles), []);
});

test('the test page\'s site likewise, with its probe', () => {
  assert.deepEqual(faultsOf(testSite, testPageFiles), []);
});

// A copy of the site with one fault put in by change(folder, files), where files maps each built
// name to the file's name in the site.
function brokenCopy(change) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gridbloom-site-'));
  const files = {};
  for (const name of fs.readdirSync(site)) {
    fs.copyFileSync(path.join(site, name), path.join(folder, name));
    const parts = hashedName.exec(name);
    if (parts) files[parts[1] + parts[3]] = name;
  }
  change(folder, files);
  return folder;
}

function renameEverywhere(folder, from, to) {
  fs.renameSync(path.join(folder, from), path.join(folder, to));
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replaceAll(from, to));
}

const brokenSites = [
  ['a file under its built name, as index.html names it', (folder, files) => {
    renameEverywhere(folder, files['gridbloom.wasm'], 'gridbloom.wasm');
  }, /gridbloom\.wasm has no digest in its name/],
  ['a file changed after its name was given', (folder, files) => {
    fs.appendFileSync(path.join(folder, files['gridbloom.css']), '\n');
  }, /gridbloom\.[0-9a-f]{16}\.css: its content's digest is/],
  ['a file that index.html does not name', (folder, files) => {
    fs.copyFileSync(path.join(folder, files['gridbloom.js']), path.join(folder, 'gridbloom.js'));
  }, /index\.html does not name gridbloom\.js/],
  ['a file that index.html names and the site lacks', (folder, files) => {
    fs.rmSync(path.join(folder, files['favicon.ico']));
  }, /missing: favicon\.ico.*index\.html names favicon\.[0-9a-f]{16}\.ico, which the site does not hold/s],
  ['a folder in the site', (folder) => {
    fs.mkdirSync(path.join(folder, 'checks'));
  }, /checks is not a file/],
];

test('the check finds each fault in a broken copy of the site', () => {
  for (const [fault, change, expected] of brokenSites) {
    const folder = brokenCopy(change);
    try {
      assert.match(faultsOf(folder, pageFiles).join('\n'), expected, fault);
    } finally {
      fs.rmSync(folder, { recursive: true });
    }
  }
});
