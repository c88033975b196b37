// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures live in the resource file compiled into this library.
