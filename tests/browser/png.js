// Reads a PNG of 8-bit RGB or RGBA pixels (what the headless runner and the
// canvas write) into {width, height, rgba}.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function readPng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0), height = body.readUInt32BE(4);
      const depth = body[8], colourType = body[9];
      if (depth !== 8 || (colourType !== 2 && colourType !== 6) || body[12] !== 0)
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colourType})`);
      channels = colourType === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`bad PNG filter ${filter}`);
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    for (let k = 0; k < 3; k++) rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return {width, height, rgba};
}

// The uncompressed iTXt chunks of a PNG as {keyword: text}.
function readTextChunks(buffer) {
  const chunks = {};
  for (let offset = 8; offset + 8 <= buffer.length;) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'iTXt') {
      // keyword NUL, compression flag and method, language NUL, translated keyword NUL, text
      const keywordEnd = body.indexOf(0);
      const languageEnd = body.indexOf(0, keywordEnd + 3);
      const translatedEnd = body.indexOf(0, languageEnd + 1);
      chunks[body.toString('latin1', 0, keywordEnd)] = body.toString('utf8', translatedEnd + 1);
    }
    offset += 12 + length;
  }
  return chunks;
}

// The PNG with its iTXt chunks named in `texts` ({keyword: text}) replaced
// by uncompressed ones holding `text`, or dropped where `text` is null.
function withTextChunks(buffer, texts) {
  const zlib = require('zlib');
  const parts = [buffer.subarray(0, 8)];
  for (let offset = 8; offset + 8 <= buffer.length;) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    const named = type === 'iTXt' && Object.hasOwn(texts, body.toString('latin1', 0, body.indexOf(0)));
    if (type === 'IEND') {
      for (const [keyword, text] of Object.entries(texts)) {
        if (text === null) continue;
        const typeAndBody = Buffer.concat([Buffer.from('iTXt' + keyword + '\0\0\0\0\0', 'latin1'), Buffer.from(text)]);
        const head = Buffer.alloc(4), crc = Buffer.alloc(4);
        head.writeUInt32BE(typeAndBody.length - 4);
        crc.writeUInt32BE(zlib.crc32(typeAndBody));
        parts.push(head, typeAndBody, crc);
      }
    }
    if (!named) parts.push(buffer.subarray(offset, offset + 12 + length));
    offset += 12 + length;
  }
  return Buffer.concat(parts);
}

module.exports = {readPng, readTextChunks, withTextChunks};
