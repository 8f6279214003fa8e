#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target: valid requests of each kind and
LUTs on both grids, encoded in the order the targets read their input (see
fuzz_input.h: little-endian values, front to back)."""
import os
import struct
import sys

IDENTITY_12, GAMMA22_12, ZERO = 1, 2, 0
IDENTITY_10, GAMMA22_10 = 0x81, 0x82
SIZES = {"pcc_in": 0, "pcc_out": 1, "gamut_in": 2, "interp_in": 3, "gamut_out": 4, "pcc_in_short": 5}


def u8(v): return struct.pack("<B", v)
def i8(v): return struct.pack("<b", v)
def u32(v): return struct.pack("<I", v)
def f64(v): return struct.pack("<d", v)


def lut(base, patches=()):
    out = u8(base) + u8(len(patches))
    for word, value in patches:
        out += u32(word) + u32(value)
    return out


def pcc_set(coeffs, head=b"\0" * 8):
    return head + b"".join(f64(c) for c in coeffs)


def identity_coeffs():
    c = [0.0] * 33
    c[1], c[11 + 2], c[22 + 3] = 1.0, 1.0, 1.0
    return c


def squares_coeffs():
    c = [0.0] * 33
    c[4], c[11 + 5], c[22 + 6] = 1.0, 1.0, 1.0
    return c


def request(kind, left=IDENTITY_12, right=GAMMA22_12, weight=0.25, right_patches=()):
    if kind == "pcc_in":
        return u8(0) + b"".join(f64(c) for c in identity_coeffs() + squares_coeffs())
    if kind in ("gamut_in", "interp_in"):
        body = u8(0) + lut(left) + lut(right, right_patches)
        return body + (f64(weight) if kind == "interp_in" else b"")
    if kind == "gamut_out":
        return u8(0) + lut(ZERO)
    return u8(0)  # pcc_out: a pattern and its version


def descriptor():
    return u8(0) + u8(0) + u8(1)  # version 24, prop 0, payload present


def inner_seed(op, req, rep, **kw):
    return (i8(op) + u8(0) + u8(SIZES[req]) + u8(SIZES[rep]) + request(req, **kw) + request(rep)
            + descriptor() + descriptor())


def host_payload(kind, **kw):
    return u8(SIZES[kind]) + u8(1) + request(kind, **kw)  # one element, buffer present


def wrapper_seed(op, req, rep, validation=None, **kw):
    set_validation = u8(0) if validation is None else u8(1) + u8(validation) + u8(0)
    return i8(op) + u8(0) + set_validation + host_payload(req, **kw) + host_payload(rep)


SEEDS = {
    "gamut_fuzzer": {
        "merge_gamma_into_identity_12": u8(0) + f64(0) + lut(GAMMA22_12) + lut(IDENTITY_12) + lut(ZERO),
        "merge_identity_into_gamma_10": u8(0) + f64(0) + lut(IDENTITY_10) + lut(GAMMA22_10) + lut(ZERO),
        "merge_missing_last_node": u8(0) + f64(0) + lut(GAMMA22_12) + lut(IDENTITY_12, [(3, 4912)]) + lut(ZERO),
        "check_identity_12": u8(2) + f64(0) + lut(IDENTITY_12) + lut(ZERO) + lut(ZERO),
        "check_bad_grid": u8(2) + f64(0) + lut(IDENTITY_12, [(4 + 6 * 5, 1024)]) + lut(ZERO) + lut(ZERO),
        "blend_quarter": u8(3) + f64(0.25) + lut(IDENTITY_12) + lut(GAMMA22_12) + lut(ZERO),
        "blend_into_left": u8(3 + 5) + f64(0.8) + lut(IDENTITY_10) + lut(GAMMA22_10) + lut(ZERO),
        "blend_count_mismatch": u8(4) + f64(0.5) + lut(IDENTITY_12) + lut(GAMMA22_12, [(3, 4912)]) + lut(ZERO),
    },
    "pcc_fuzzer": {
        "pair_identity": u8(0) + u8(0) + pcc_set(identity_coeffs()) * 2 + pcc_set([0.0] * 33),
        "pair_squares_into_left": u8(0) + u8(1) + pcc_set(squares_coeffs()) * 2 + pcc_set([0.0] * 33),
        "pair_into_both": u8(0) + u8(3) + pcc_set(squares_coeffs()) + pcc_set(identity_coeffs()) + pcc_set([0.0] * 33),
        "set_all_null": u8(1) + u8(0) + pcc_set([0.0] * 33) * 3 + f64(0) * 9 + f64(1.0) + pcc_set([0.0] * 33),
        "set_squares_matrix_in_out": u8(1) + u8(0x0F | 0x30) + pcc_set(squares_coeffs()) * 3
        + b"".join(f64(v) for v in (1, 2, 3, 4, 5, 6, 7, 8, 9)) + f64(0.5) + pcc_set([0.0] * 33),
    },
    "inner_road_fuzzer": {
        "pcc_merge": inner_seed(2, "pcc_in", "pcc_out"),
        "gamut_merge": inner_seed(3, "gamut_in", "gamut_out"),
        "gamut_interpolate": inner_seed(4, "interp_in", "gamut_out"),
        "gamut_merge_validated": inner_seed(5, "gamut_in", "gamut_out", left=IDENTITY_10, right=GAMMA22_10),
        "gamut_merge_validated_bad_right": inner_seed(5, "gamut_in", "gamut_out", right_patches=[(3, 16)]),
        "pcc_merge_short_length": inner_seed(2, "pcc_in_short", "pcc_out"),
    },
    "wrapper_road_fuzzer": {
        "pcc_merge": wrapper_seed(0, "pcc_in", "pcc_out"),
        "gamut_merge": wrapper_seed(1, "gamut_in", "gamut_out"),
        "gamut_merge_validated": wrapper_seed(1, "gamut_in", "gamut_out", validation=1),
        "gamut_interpolate": wrapper_seed(2, "interp_in", "gamut_out"),
        "gamut_merge_validated_bad_right": wrapper_seed(1, "gamut_in", "gamut_out", validation=0x80,
                                                         right_patches=[(3, 16)]),
    },
}


def main(root):
    for target, seeds in SEEDS.items():
        directory = os.path.join(root, target)
        os.makedirs(directory, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus"))
