# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints where `cmake --install` puts the vantrel module for an install prefix: the
interpreter's own site-packages when they lie under the prefix (the interpreter's prefix, or
/usr/local for Debian's python3, whose local modules go to /usr/local/lib/python3.X/dist-packages),
else the site-packages folder under the prefix (a user's ~/.local, a folder for PYTHONPATH)."""
import os
import sys
import sysconfig

prefix = os.path.realpath(sys.argv[1])
own = sysconfig.get_path("platlib")
if prefix in {os.path.realpath(sys.prefix), os.path.realpath(sys.base_prefix)} or \
        os.path.realpath(own).startswith(prefix.rstrip("/") + "/"):
    print(own)
else:
    print(sysconfig.get_path("platlib", "posix_prefix", {"base": prefix, "platbase": prefix}))
