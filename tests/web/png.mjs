// Reads Chromium's screenshots (8-bit RGB or RGBA PNG, not interlaced) into RGBA pixels, and
// measures the black bars around the game's picture.
import zlib from 'node:zlib';

export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], color = data[9], interlace = data[12];
      if (depth !== 8 || (color !== 2 && color !== 6) || interlace !== 0)
        throw new Error(`PNG kind not handled (depth ${depth}, colour ${color}, interlace ${interlace})`);
      channels = color === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    } else if (type === 'IEND') {
      break;
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
      out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

const BLACK = 10; // highest channel value still counted as a bar's black

function isBlack(img, x, y) {
  const o = (y * img.width + x) * 4;
  return Math.max(img.pixels[o], img.pixels[o + 1], img.pixels[o + 2]) <= BLACK;
}

// How many whole lines (columns when `vertical`, else rows) at each side are all black, and
// the share of black pixels in the rest (the picture).
export function measureBars(img, vertical) {
  const lines = vertical ? img.width : img.height;
  const along = vertical ? img.height : img.width;
  const blackLine = (i) => {
    for (let j = 0; j < along; j++) if (!(vertical ? isBlack(img, i, j) : isBlack(img, j, i))) return false;
    return true;
  };
  let first = 0;
  while (first < lines && blackLine(first)) first++;
  let last = lines - 1;
  while (last >= first && blackLine(last)) last--;
  let black = 0, total = 0;
  for (let i = first; i <= last; i++) {
    for (let j = 0; j < along; j++) {
      total++;
      if (vertical ? isBlack(img, i, j) : isBlack(img, j, i)) black++;
    }
  }
  return {
    before: first,
    after: lines - 1 - last,
    picture: Math.max(0, last - first + 1),
    pictureBlackShare: total ? black / total : 1,
  };
}

// Share of pixels in a box that look like the START button's green face.
export function greenShare(img, x0, y0, x1, y1) {
  let green = 0, total = 0;
  for (let y = Math.max(0, y0); y < Math.min(img.height, y1); y++) {
    for (let x = Math.max(0, x0); x < Math.min(img.width, x1); x++) {
      const o = (y * img.width + x) * 4;
      const r = img.pixels[o], g = img.pixels[o + 1], b = img.pixels[o + 2];
      total++;
      if (g > 140 && g > r + 60 && g > b + 40) green++;
    }
  }
  return total ? green / total : 0;
}
