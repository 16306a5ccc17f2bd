// The text form of links to a graph (web/link.js), read and written, and the keys typed for one.
// Usage: node link_test.mjs
import {test} from "node:test";
import assert from "node:assert/strict";

import {ReadGraphLink, GraphLink, GraphKeys} from "../../web/link.js";

// 1→2 (5), 1→3 (2), 2→4 (3), 3→2 (1), 3→4 (9); vertex 4 without arcs; from 1 to 4.
const Graph = {lists: [[[2, 5], [3, 2]], [[4, 3]], [[2, 1], [4, 9]], []], ends: [1, 4]};

test("a link reads back as the graph it was written for, with or without path ends", () => {
  assert.equal(GraphLink(Graph), "g=4;2:5,3:2;4:3;2:1,4:9;;1-4");
  assert.deepEqual(ReadGraphLink("#" + GraphLink(Graph)), {graph: Graph});
  const withoutEnds = {...Graph, ends: null};
  assert.equal(GraphLink(withoutEnds), "g=4;2:5,3:2;4:3;2:1,4:9;");
  assert.deepEqual(ReadGraphLink("#" + GraphLink(withoutEnds)), {graph: withoutEnds});
  // As a browser hands the fragment over, escaped; parallel arcs and the largest numbers kept.
  assert.deepEqual(ReadGraphLink("#g=2;2:0,2:65535;1:7;2-2".replace(/;/g, "%3B")),
                   {graph: {lists: [[[2, 0], [2, 65535]], [[1, 7]]], ends: [2, 2]}});
  const full = {lists: Array.from({length: 10}, (_, i) => Array.from({length: 9}, (_, k) => [k < i ? k + 1 : k + 2, 1])),
                ends: null};
  assert.deepEqual(ReadGraphLink("#" + GraphLink(full)), {graph: full}, "10 vertices, 90 arcs");
});

test("a fragment without a graph is no link; a malformed graph says what is wrong", () => {
  for (const fragment of ["", "#", "#top", "#x=1"]) assert.deepEqual(ReadGraphLink(fragment), {}, fragment);
  const malformed = ["#g=", "#g=0", "#g=11;;;;;;;;;;;", "#g=04;;;;", "#g=2;", "#g=2;;;;", "#g=2;3:1;", "#g=2;1:1;",
                     "#g=2;0:1;", "#g=2;2;", "#g=2;2:;", "#g=2;2:x;", "#g=2;2:65536;", "#g=2;2:1:1;", "#g=2;2:-1;",
                     "#g=2;2:1,;", "#g=2;;;3-1", "#g=2;;;1", "#g=2;;;1-2-1", "#g=2;;;0-1", "#g=2;%E0;",
                     "#g=2;2:1" + ",2:1".repeat(90) + ";"];  // 91 arcs
  for (const fragment of malformed) {
    const read = ReadGraphLink(fragment);
    assert.equal(typeof read.error, "string", `${fragment}: ${JSON.stringify(read)}`);
    assert.notEqual(read.error, "");
  }
});

test("the keys typed are a student's: the start key, the count, the help box's key, heads and lengths, a 0 after each list", () => {
  assert.deepEqual(GraphKeys({lists: [[[2, 5]], []], ends: [1, 2]}),
                   {entry: ["\r", "2\r", " ", "2\r", "5\r", "0\r", "0\r"], ends: ["1\r", "2\r"]});
  assert.deepEqual(GraphKeys({lists: [[]], ends: null}).ends, []);
});
