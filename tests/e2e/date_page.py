# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A time page for the tests: answers every GET with "ok" and a Date header of its own.

    python3 -u date_page.py SECONDS [ASKED]   the Date is SECONDS (Unix time), always
    python3 -u date_page.py @CLOCK [ASKED]    the Date is the number the file CLOCK holds now

It prints `port N` once it listens on 127.0.0.1; with ASKED it appends a line to that file
for each request."""
import email.utils
import http.server
import sys

clock = sys.argv[1]
asked = sys.argv[2] if len(sys.argv) > 2 else None


def now():
    if clock.startswith("@"):
        with open(clock[1:]) as f:
            return int(f.read())
    return int(clock)


class Page(http.server.BaseHTTPRequestHandler):
    def date_time_string(self, timestamp=None):
        return email.utils.formatdate(now(), usegmt=True)

    def do_GET(self):
        if asked:
            with open(asked, "a") as f:
                f.write("GET\n")
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *args):
        pass


s = http.server.HTTPServer(("127.0.0.1", 0), Page)
print("port", s.server_address[1], flush=True)
s.serve_forever()
