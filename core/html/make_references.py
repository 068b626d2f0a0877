#!/usr/bin/env python3
"""Writes characterreferences.json: every named character reference of HTML
with the characters it stands for, from the table Python's own html module
carries. Run it from any folder after a new Python brings a newer table:

    python3 core/html/make_references.py
"""
import html.entities
import json
import pathlib

out = pathlib.Path(__file__).with_name("characterreferences.json")
names = sorted(html.entities.html5)
lines = ",\n".join(json.dumps([name, html.entities.html5[name]]) for name in names)
out.write_text("[\n" + lines + "\n]\n", encoding="utf-8")
print(f"{len(names)} references written to {out}")
