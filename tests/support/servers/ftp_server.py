"""An FTP server for the transfer tests (pyftpdlib), on 127.0.0.1 and a free port, which it prints.

Usage: ftp_server.py HOME USER PASSWORD [BYTES_A_SECOND]
One user with a writable home folder; active mode is allowed on loopback. With BYTES_A_SECOND, the
data of every transfer moves at about that speed either way.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

logging.disable(logging.CRITICAL)
home, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.permit_foreign_addresses = False
# A failed login answers at once, so that the wrong-password cases do not wait.
handler.auth_failed_timeout = 0.01
if len(sys.argv) > 4:
    ThrottledDTPHandler.read_limit = ThrottledDTPHandler.write_limit = int(sys.argv[4])
    handler.dtp_handler = ThrottledDTPHandler
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
