# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints where `cmake --install` puts the vantrel module for an install prefix: the
interpreter's own site-packages when the prefix is the interpreter's, else the site-packages
folder under the prefix (a user's ~/.local, a folder for PYTHONPATH)."""
import os
import sys
import sysconfig

prefix = os.path.realpath(sys.argv[1])
if prefix in {os.path.realpath(sys.prefix), os.path.realpath(sys.base_prefix)}:
    print(sysconfig.get_path("platlib"))
else:
    print(sysconfig.get_path("platlib", "posix_prefix", {"base": prefix, "platbase": prefix}))
