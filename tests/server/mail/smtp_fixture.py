#!/usr/bin/python3
"""SMTP server for the mailer tests, on 127.0.0.1 and a port the system picks.

STARTTLS is required before anything else, AUTH only over TLS and for one user. Each accepted
message is appended to a JSON-lines file: the envelope, the decoded headers, the leaf parts and the
raw text. The certificate directory gets a CA and a server certificate for 127.0.0.1 made with
openssl on first use. Prints "PORT <n>" once it listens, then serves until killed.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult


def make_certificates(directory):
    ca_cert = os.path.join(directory, "ca.pem")
    if os.path.exists(ca_cert):
        return
    os.makedirs(directory, exist_ok=True)
    ca_key = os.path.join(directory, "ca.key")
    key = os.path.join(directory, "server.key")
    csr = os.path.join(directory, "server.csr")
    cert = os.path.join(directory, "server.pem")
    ext = os.path.join(directory, "server.ext")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run = lambda args: subprocess.run(["openssl"] + args, check=True, capture_output=True)
    run(["req", "-x509"] + ec + ["-keyout", ca_key, "-out", ca_cert + ".tmp", "-days", "2",
                                 "-subj", "/CN=Mailer Test CA",
                                 "-addext", "basicConstraints=critical,CA:TRUE",
                                 "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run(["req", "-new"] + ec + ["-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1"])
    with open(ext, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    run(["x509", "-req", "-in", csr, "-CA", ca_cert + ".tmp", "-CAkey", ca_key, "-CAcreateserial",
         "-out", cert, "-days", "2", "-extfile", ext])
    os.replace(ca_cert + ".tmp", ca_cert)  # last, so a present ca.pem means a complete set


def describe(data):
    message = email.message_from_bytes(data, policy=email.policy.default)
    headers = {}
    for name, value in message.items():
        headers.setdefault(name.lower(), []).append(str(value))
    parts = []
    for part in message.walk():
        if part.is_multipart():
            parts.append({"content_type": part.get_content_type()})
            continue
        payload = part.get_payload(decode=True) or b""
        entry = {
            "content_type": part.get_content_type(),
            "content_id": part.get("Content-ID", ""),
            "disposition": part.get_content_disposition() or "",
            "filename": part.get_filename() or "",
            "base64": base64.b64encode(payload).decode("ascii"),
        }
        if part.get_content_maintype() == "text":
            entry["text"] = part.get_content()
        parts.append(entry)
    return headers, parts


class Recorder:
    def __init__(self, path):
        self.path = path

    async def handle_DATA(self, server, session, envelope):
        headers, parts = describe(envelope.original_content or envelope.content)
        line = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "headers": headers,
            "parts": parts,
            "raw": (envelope.original_content or b"").decode("utf-8", "replace"),
        }
        with open(self.path, "a") as f:
            f.write(json.dumps(line) + "\n")
        return "250 Message accepted"


def main():
    import logging; logging.basicConfig(level=logging.DEBUG) if os.environ.get("FIXTURE_DEBUG") else None
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert-dir", required=True)
    parser.add_argument("--mails")
    parser.add_argument("--make-certs-only", action="store_true")
    parser.add_argument("--user", default="mailer")
    parser.add_argument("--password", default="secret")
    args = parser.parse_args()

    make_certificates(args.cert_dir)
    if args.make_certs_only:
        return 0
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(args.cert_dir, "server.pem"), os.path.join(args.cert_dir, "server.key"))

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login == args.user.encode() and auth_data.password == args.password.encode())
        return AuthResult(success=ok, handled=False)

    recorder = Recorder(args.mails)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    factory = lambda: SMTP(recorder, hostname="127.0.0.1", tls_context=context, require_starttls=True,
                           auth_required=True, auth_require_tls=True, authenticator=authenticate)
    server = loop.run_until_complete(loop.create_server(factory, sock=listener))
    print("PORT %d" % listener.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
