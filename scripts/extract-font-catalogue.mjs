#!/usr/bin/env node
// Extracts the font catalogue (family names and, for each weight and style, the path of its TrueType
// file on the catalogue's font server) from the npm data package "google-font-metadata" into
// src/services/assets/font-catalogue.json, which the application compiles in. Node and npm are needed only
// here, at development time; the application reads the JSON.
//
//   node scripts/extract-font-catalogue.mjs [VERSION]      (default: the version pinned below)
//
// Output: {"source": "...", "families": [[name, id, dir, {variant: file}], ...]} in alphabetical order of
// the name, where variant is the weight ("400") with "i" for italic ("400i"), dir is the family's folder
// on the server ("s/zillaslab/v11/") and file the file name in it. Only the family's default subset is
// kept (latin for all but a few scripts), so one file serves one weight and style; a TrueType file where
// there is one, else the OpenType one.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const PACKAGE = 'google-font-metadata';
const version = process.argv[2] || '4.1.0';
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const out = join(root, 'src/services/assets/font-catalogue.json');

const work = mkdtempSync(join(tmpdir(), 'font-catalogue-'));
try {
  execFileSync('npm', ['pack', `${PACKAGE}@${version}`, '--silent'], { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
  const tarball = readdirSync(work).find((f) => f.endsWith('.tgz'));
  execFileSync('tar', ['xzf', tarball, 'package/data/google-fonts-v1.json'], { cwd: work });
  const data = JSON.parse(readFileSync(join(work, 'package/data/google-fonts-v1.json'), 'utf8'));

  // Everything the application later turns into a file name or an address is checked here as well as
  // there: ids and file names from a small alphabet, every file under the server's "s/" tree.
  const fileUrl = /^https:\/\/fonts\.gstatic\.com\/(s\/[a-z0-9]+\/v[0-9]+\/)([A-Za-z0-9_~=-]+\.(?:ttf|otf))$/;
  // The default subset's TrueType file, else its OpenType one, else the same from the latin subset or any.
  const fileOf = (family, subsets) => {
    const order = [family.defSubset, 'latin', ...Object.keys(subsets)];
    for (const name of order) {
      const url = subsets[name] && subsets[name].url;
      if (url && (url.truetype || url.opentype)) return url.truetype || url.opentype;
    }
    return null;
  };
  let skipped = 0;
  const families = [];
  for (const family of Object.values(data)) {
    if (!/^[a-z0-9-]+$/.test(family.id)) throw new Error(`unexpected id ${family.id}`);
    let dir = null;
    const variants = {};
    for (const weight of Object.keys(family.variants).sort((a, b) => Number(a) - Number(b))) {
      for (const style of ['normal', 'italic']) {
        const subsets = family.variants[weight][style];
        if (!subsets) continue;
        const address = fileOf(family, subsets);
        if (!address) {
          skipped++;
          continue;
        }
        const match = address.match(fileUrl);
        if (!match) throw new Error(`${family.family} ${weight} ${style}: unexpected address ${address}`);
        if (dir !== null && dir !== match[1]) throw new Error(`${family.family}: files in two folders`);
        dir = match[1];
        variants[weight + (style === 'italic' ? 'i' : '')] = match[2];
      }
    }
    if (dir === null) throw new Error(`${family.family}: no files`);
    families.push([family.family, family.id, dir, variants]);
  }
  families.sort((a, b) => (a[0].toLowerCase() < b[0].toLowerCase() ? -1 : a[0].toLowerCase() > b[0].toLowerCase() ? 1 : 0));

  const lines = families.map((f) => JSON.stringify(f));
  writeFileSync(out, `{"source":${JSON.stringify(`${PACKAGE} ${version}`)},"families":[\n${lines.join(',\n')}\n]}\n`);
  if (skipped) console.log(`${skipped} variants without a TrueType or OpenType file left out`);
  console.log(`${families.length} families, ${families[0][0]} to ${families[families.length - 1][0]} -> ${out}`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
