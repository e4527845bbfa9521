"""The key that signs the stand-in's access tokens.

A stand-in that keeps its data (--data-dir) keeps this key beside them, in a
file only the user can read (0600): the sessions it keeps must still verify
after a restart, or a program that stayed signed in gets 401 on every call.
A throw-away stand-in makes a fresh key at every start, as its data are fresh.
"""

import os
import secrets

KEY_BYTES = 32
KEY_FILE = "standin-signing.key"


def fresh_key():
    return secrets.token_bytes(KEY_BYTES)


def kept_key(data_dir):
    """The key kept in data_dir, made and written there on the first start (or
    when the file is damaged)."""
    path = os.path.join(data_dir, KEY_FILE)
    try:
        with open(path, encoding="ascii") as f:
            key = bytes.fromhex(f.read().strip())
        if len(key) == KEY_BYTES:
            os.chmod(path, 0o600)  # also when an older copy was readable by others
            return key
    except (OSError, ValueError):
        pass
    key = fresh_key()
    temporary = f"{path}.{os.getpid()}.tmp"
    fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_NOFOLLOW, 0o600)
    with os.fdopen(fd, "w", encoding="ascii") as f:
        f.write(key.hex() + "\n")
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, path)
    return key
