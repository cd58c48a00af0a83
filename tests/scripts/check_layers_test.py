#!/usr/bin/env python3
"""scripts/check-layers passes on the tree and reports every slip of tests/fixtures/layers, file and
line, and nothing else."""

import os
import subprocess
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
check = os.path.join(root, "scripts", "check-layers")
fixture = os.path.join(root, "tests", "fixtures", "layers")

failed = False
tree = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
if tree.returncode != 0:
    print("check-layers fails on the tree:\n" + tree.stdout)
    failed = True
slips = subprocess.run([sys.executable, check, fixture], capture_output=True, text=True)
with open(os.path.join(fixture, "expected.txt"), encoding="utf-8") as f:
    expected = f.read()
if slips.returncode != 1:
    print(f"check-layers exits {slips.returncode} on the fixture, not 1")
    failed = True
if slips.stdout != expected:
    print("check-layers reports on the fixture:\n" + slips.stdout + "\ninstead of:\n" + expected)
    failed = True
sys.exit(1 if failed else 0)
