#!/usr/bin/python3
"""Reference roots for the all-roots test: random polynomials with
dyadic coefficients (integers over 2^20, from a fixed sequence), their roots
by mpmath's polyroots to 50 digits. Writes tests/allroots_reference.txt.

Usage: tools/allroots_reference.py > tests/allroots_reference.txt
"""
import mpmath

mpmath.mp.dps = 50
MASK = (1 << 64) - 1


def sequence(seed):
    state = seed
    while True:
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        yield (state >> 43) - (1 << 20)


def main():
    print("# degree, then each coefficient k = 0..degree as two integers over 2^20,")
    print("# then the roots (mpmath polyroots, 50 digits), real and imaginary parts.")
    for seed, degree in [(11, 3), (12, 8), (13, 20), (14, 40), (15, 70), (16, 100)]:
        s = sequence(seed)
        coefs = [(next(s), next(s)) for _ in range(degree + 1)]
        poly = [mpmath.mpc(re, im) / 2**20 for re, im in reversed(coefs)]
        roots = mpmath.polyroots(poly, maxsteps=400, extraprec=400)
        print(f"degree {degree}")
        for re, im in coefs:
            print(f"c {re} {im}")
        for r in roots:
            print(f"r {mpmath.nstr(r.real, 50)} {mpmath.nstr(r.imag, 50)}")


main()
