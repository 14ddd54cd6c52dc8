// The golden corpus as the browser test and its generator read it: the
// items of corpus.tsv, and the hash of a screen's pixels that it stores.
'use strict';
const fs = require('fs');
const path = require('path');

const kPrime = 0x100000001b3n;
const kMask = (1n << 64n) - 1n;

// FNV-1a 64 of the screen's RGB bytes, row by row, as 16 hexadecimal
// digits; `picture` is {width, height, rgba}.
function screenHash(picture) {
  let value = 0xcbf29ce484222325n;
  const {rgba} = picture;
  for (let i = 0; i < picture.width * picture.height * 4; i += 4)
    for (let k = 0; k < 3; k++) value = ((value ^ BigInt(rgba[i + k])) * kPrime) & kMask;
  return value.toString(16).padStart(16, '0');
}

// Every item: {session, kind ('picture', 'keys' or 'link'), source (a file
// in `dir` or the link), state, then ('waits', 'draws' or 'moves'), opened,
// more}.
function readCorpus(dir) {
  return fs.readFileSync(path.join(dir, 'corpus.tsv'), 'utf8').split('\n')
      .filter((line) => line.length > 0 && !line.startsWith('#'))
      .map((line) => {
        const [session, kind, source, state, then, opened, more] = line.split('\t');
        return {session, kind, source: kind === 'link' ? source : path.join(dir, source), state: Number(state),
                then, opened, more};
      });
}

module.exports = {screenHash, readCorpus};
