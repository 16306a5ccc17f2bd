// What the page itself does with links to a graph (web/link.js): the graph's form read from the
// address, the address written for a form, a note cut to one line. The form itself is the
// program's (`minpath --graph`), tested with it.
// Usage: node link_test.mjs
import {test} from "node:test";
import assert from "node:assert/strict";

import {GraphForm, GraphAddress, OneLine} from "../../web/link.js";

test("the form is what follows #g=, unescaped as the browser escaped it, or as it is where it does not unescape", () => {
  const cases = [
    ["#g=4;2:5,3:2;4:3;2:1,4:9;;1-4", "4;2:5,3:2;4:3;2:1,4:9;;1-4"],
    ["#g=2%3B2:0%3B1:7%3B2-2", "2;2:0;1:7;2-2"],
    ["#g=2;%E0;", "2;%E0;"],  // no UTF-8: the program names the fault
    ["#g=", ""],
    ["", null], ["#", null], ["#top", null], ["#x=g=1", null],
  ];
  for (const [hash, form] of cases) assert.equal(GraphForm(hash), form, hash);
});

test("a link holds the graph alone: the page's address without its query, the form as its fragment", () => {
  const cases = [
    ["http://school.lan:8080/?reader=1&renderer=dom#g=1;", "http://school.lan:8080/#g=2;;"],
    ["https://example.org/minpath/index.html", "https://example.org/minpath/index.html#g=2;;"],
  ];
  for (const [page, link] of cases) assert.equal(GraphAddress(page, "2;;"), link, page);
  assert.equal(GraphForm(new URL(GraphAddress("http://127.0.0.1/", "3;2:5,3:2;;2:1;1-2")).hash), "3;2:5,3:2;;2:1;1-2");
});

test("a note is one line of a few words however long the message", () => {
  assert.equal(OneLine("minpath: граф не введён"), "minpath: граф не введён");
  assert.equal(OneLine("first\nsecond"), "first");
  const cut = OneLine("minpath: дуга «" + "x".repeat(1000000) + "»");
  assert.equal(cut.length < 1000 && cut.startsWith("minpath: дуга «x") && cut.endsWith("…"), true, cut);
});
