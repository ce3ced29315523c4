// Converts the Natural Earth land outlines (TopoJSON from the npm package
// "world-atlas") into the compact polygon text that resgen draws the world
// maps from. Natural Earth data is in the public domain.
//
// Run once by hand, outside the repository:
//   mkdir /tmp/wa && cd /tmp/wa && npm install world-atlas topojson-client
//   node /path/to/tools/resgen/topo2poly.js /tmp/wa land-50m > tools/resgen/data/land-50m.txt
//
// Output: a comment header, then one ring per block: a line "ring <n>" and n
// lines "<longitude> <latitude>" in degrees (east and north positive),
// rounded to 0.05 degree, repeated neighbours dropped. Holes (lakes inside
// land) are written as rings too; the map draws every ring with the odd-even
// fill rule.
'use strict';
const path = require('path');
const [, , dir, name] = process.argv;
if (!dir || !name) {
  console.error('usage: node topo2poly.js <folder with node_modules> <land-110m|land-50m>');
  process.exit(2);
}
const topojson = require(path.join(dir, 'node_modules', 'topojson-client'));
const topo = require(path.join(dir, 'node_modules', 'world-atlas', name + '.json'));
const land = topojson.feature(topo, topo.objects.land);

const step = 0.05;
const round = (v) => (Math.round(v / step) * step).toFixed(2).replace(/\.?0+$/, '');
const out = [];
out.push('# Land outlines of Natural Earth (public domain), ' + name +
         ', via the npm package world-atlas; converted by topo2poly.js');
let rings = 0;
const polygons = [];
for (const f of land.features) {
  const g = f.geometry;
  if (g.type === 'Polygon') polygons.push(g.coordinates);
  else if (g.type === 'MultiPolygon') polygons.push(...g.coordinates);
}
for (const poly of polygons) {
  for (const ring of poly) {
    const pts = [];
    let last = '';
    for (const [lon, lat] of ring) {
      const p = round(lon) + ' ' + round(lat);
      if (p !== last) pts.push(p);
      last = p;
    }
    if (pts.length > 1 && pts[0] === pts[pts.length - 1]) pts.pop();
    if (pts.length < 3) continue;
    out.push('ring ' + pts.length);
    out.push(...pts);
    ++rings;
  }
}
process.stdout.write(out.join('\n') + '\n');
console.error(rings + ' rings');
