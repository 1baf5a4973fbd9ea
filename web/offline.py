#!/usr/bin/env python3
"""Puts the home-screen and offline parts into a built site: the web app manifest, the icons (the
desktop install's), and the service worker stamped with the site's version (a digest of every
file) and the files it keeps at install (all but the portraits and the languages' packages,
which it keeps as they are fetched). Usage: offline.py SITE_DIR   (run by scripts/web-build once the site is complete)"""
import hashlib
import json
import os
import re
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def main():
    site = sys.argv[1]
    shutil.copyfile(os.path.join(here, "manifest.webmanifest"), os.path.join(site, "manifest.webmanifest"))
    icons = os.path.join(site, "icons")
    os.makedirs(icons, exist_ok=True)
    images = os.path.join(root, "assets", "Images")
    for source, name in (("icon_64.png", "icon-64.png"), ("icon_192.png", "icon-192.png"),
                         ("icon.png", "icon-512.png")):
        shutil.copyfile(os.path.join(images, source), os.path.join(icons, name))
    digest = hashlib.sha256()
    kept = []
    for folder, dirs, files in os.walk(site):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel == "sw.js" or rel.endswith(".gz"):
                continue
            digest.update(rel.encode() + b"\0")
            with open(path, "rb") as f:
                digest.update(hashlib.sha256(f.read()).digest())
            # The portraits and the languages' packages are kept as they are fetched.
            if not rel.startswith("heroimgs/") and not re.match(r"data-(zh|hk|jp)\.(js|data)$", rel):
                kept.append(rel)
    with open(os.path.join(here, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'@VERSION@'", json.dumps(digest.hexdigest()[:16]))
    worker = worker.replace("@FILES@", json.dumps(kept))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
