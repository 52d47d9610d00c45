#!/usr/bin/env python3
"""A house-ad feed on 127.0.0.1 for trying the house ads by hand: answers the game's POST for /ads.xml and GETs of
pictures from FOLDER. Usage: tools/feed-server.py FOLDER [PORT]; FOLDER holds ads.xml and the pictures it names."""
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        self.rfile.read(length)
        self.do_GET()


if __name__ == "__main__":
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8321
    os.chdir(folder)
    http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
