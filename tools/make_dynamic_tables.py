#!/usr/bin/python3
"""Reference responses of the linear dynamic blocks, the z-transfer function and the ODE block.

Each linear block is described here by its transfer function, built from the block's
parameters with numpy polynomial products (not from the canonical-form coefficients the block
code forms). scipy.signal.tf2ss gives a state-space realisation of it (for PTn the series of N
first-order lags, which keeps its accuracy in double precision), and the responses are:

  Euler    x_k = x_(k-1) + h (A x_(k-1) + B U)
  RK4      classic Runge-Kutta on x' = A x + B u with the input extrapolated linearly from the
           two latest samples: U for stage 1, U + (U - Uprev)/2 for stages 2 and 3,
           U + (U - Uprev) for stage 4 (Uprev = U on the first step)
  matexp   x_k = Phi x_(k-1) + Gamma U, Phi and Gamma from scipy.signal.cont2discrete('zoh')

with U = u((k-1) h), the input at the start of step k, and the output y_k = C x_k + D u(k h),
the input present when the block is evaluated. Euler and Runge-Kutta are linear, so the output
does not depend on which realisation is used. All initial states are zero; y_0 = D u(0).

Inputs: step u = 1, ramp u = t, sine u = sin(2 t).

The z-transfer function is checked against scipy.signal.dlsim; the ODE block against
scipy.integrate.solve_ivp on the Van der Pol oscillator (rtol 1e-12).

Output: tests/data/sources_dynamic/linear_responses.txt, ztf_responses.txt, vanderpol.txt.
Line format: "case <name> <method> <input> <h> <steps> <param>=<value> ...", then one line
with the steps + 1 outputs. Numbers are Python reprs of doubles (exact round trip).
"""
import os
import warnings

import numpy as np
from numpy.polynomial import polynomial as P
from scipy.integrate import solve_ivp
from scipy.signal import cont2discrete, dlsim, tf2ss

warnings.simplefilter("ignore")

H = 0.05
STEPS = 200
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                   "sources_dynamic")

INPUTS = {
    "step": lambda t: 1.0,
    "ramp": lambda t: t,
    "sine": lambda t: np.sin(2.0 * t),
}


def lag(t):
    """1 + T s, ascending powers."""
    return np.array([1.0, t])


def tf_of(block, p):
    """(num, den) in ascending powers of s."""
    if block == "PT1":
        return np.array([p["K"]]), lag(p["T"])
    if block == "PT2":
        w, z = p["Omega"], p["Zeta"]
        return np.array([p["K"] * w * w]), np.array([w * w, 2 * z * w, 1.0])
    if block == "PT1T2":
        return np.array([p["K"]]), P.polymul(lag(p["T1"]), lag(p["T2"]))
    if block == "PTN":
        den = np.array([1.0])
        for _ in range(int(p["N"])):
            den = P.polymul(den, lag(p["T"]))
        return np.array([p["K"]]), den
    if block == "DT1":
        return np.array([0.0, p["TD"]]), lag(p["T1"])
    if block == "LEADLAG":
        return p["K"] * lag(p["T1"]), lag(p["T2"])
    if block == "ALLPASS_1":
        t, ka = p["T"], p["Ka"]
        return p["K"] * np.array([1.0, -ka * t]), P.polymul(lag(t), lag(ka * t))
    if block == "ALLPASS_2":
        w, z, t = p["Omega"], p["Zeta"], p["T"]
        return p["K"] * w * np.array([w, -t]), np.array([w * w, 2 * z * w, 1.0])
    if block == "TF":
        m, n = int(p["m"]), int(p["n"])
        return (np.array([p["b%d" % i] for i in range(m + 1)]),
                np.array([p["a%d" % i] for i in range(n + 1)]))
    raise ValueError(block)


def trim(c):
    c = np.array(c, dtype=float)
    while len(c) > 1 and c[-1] == 0.0:
        c = c[:-1]
    return c


def realisation(num, den):
    num, den = trim(num), trim(den)
    a, b, c, d = tf2ss(num[::-1], den[::-1])
    return a, b, c, d


def series_lags(k, t, n):
    """N equal lags in series, x1' = (K u - x1)/T, x_i' = (x_(i-1) - x_i)/T, y = x_N: a well
    conditioned realisation of K/(1 + T s)^N (the companion form of a repeated pole of order 8
    loses several digits in double precision)."""
    a = np.zeros((n, n))
    for i in range(n):
        a[i, i] = -1.0 / t
        if i:
            a[i, i - 1] = 1.0 / t
    b = np.zeros((n, 1))
    b[0, 0] = k / t
    c = np.zeros((1, n))
    c[0, n - 1] = 1.0
    return a, b, c, np.zeros((1, 1))


def simulate(num, den, method, u, h, steps, ss=None):
    a, b, c, d = ss if ss is not None else realisation(num, den)
    n = a.shape[0]
    b = b.reshape(n)
    c = c.reshape(n)
    d = float(np.asarray(d).reshape(-1)[0]) if np.size(d) else 0.0
    x = np.zeros(n)
    f = lambda z, v: a @ z + b * v
    ys = [d * u(0.0)]
    if method == "matexp":
        phi, gam, _, _, _ = cont2discrete((a, b.reshape(n, 1), c.reshape(1, n), [[d]]), h,
                                          method="zoh")
        gam = gam.reshape(n)
    u_prev = None
    for k in range(1, steps + 1):
        uk = u((k - 1) * h)
        if method == "euler":
            x = x + h * f(x, uk)
        elif method == "rk4":
            if u_prev is None:
                u_prev = uk
            u2 = uk + (uk - u_prev) * 0.5
            u4 = uk + (uk - u_prev)
            k1 = f(x, uk)
            k2 = f(x + h * 0.5 * k1, u2)
            k3 = f(x + h * 0.5 * k2, u2)
            k4 = f(x + h * k3, u4)
            x = x + h * (k1 + 2 * k2 + 2 * k3 + k4) / 6.0
            u_prev = uk
        else:
            x = phi @ x + gam * uk
        ys.append(float(c @ x + d * u(k * h)) if n else d * u(k * h))
    return ys


CASES = [
    ("PT1", {"K": 2.0, "T": 0.5}),
    ("PT2", {"K": 1.5, "Zeta": 0.3, "Omega": 2.0}),       # damped
    ("PT2", {"K": 1.0, "Zeta": 0.0, "Omega": 3.0}),       # undamped
    ("PT2", {"K": 0.8, "Zeta": 2.5, "Omega": 1.0}),       # overdamped
    ("PT1T2", {"K": 1.0, "T1": 1.0, "T2": 0.3}),
    ("PTN", {"K": 2.0, "T": 0.4, "N": 4}),
    ("PTN", {"K": 1.0, "T": 0.2, "N": 8}),
    ("DT1", {"TD": 0.7, "T1": 0.4}),
    ("LEADLAG", {"K": 2.0, "T1": 1.5, "T2": 0.5}),
    ("LEADLAG", {"K": 1.2, "T1": 0.0, "T2": 0.8}),
    ("ALLPASS_1", {"K": 1.5, "T": 0.6, "Ka": 2.0}),
    ("ALLPASS_2", {"K": 1.0, "T": 0.5, "Zeta": 0.4, "Omega": 2.0}),
    # 4th order with feed-through and an unnormalised leading coefficient
    ("TF", {"m": 4, "n": 4, "b0": 3.0, "b1": -1.0, "b2": 0.5, "b3": 0.25, "b4": 1.0,
            "a0": 4.0, "a1": 9.0, "a2": 9.5, "a3": 5.0, "a4": 2.0}),
    # 4th order strictly proper
    ("TF", {"m": 2, "n": 4, "b0": 1.0, "b1": 0.5, "b2": -0.2,
            "a0": 1.0, "a1": 2.6, "a2": 3.1, "a3": 1.9, "a4": 0.5}),
]


def fmt_params(p):
    return " ".join("%s=%r" % (k, float(v)) for k, v in p.items())


def linear_table():
    lines = []
    for block, p in CASES:
        num, den = tf_of(block, p)
        ss = series_lags(p["K"], p["T"], int(p["N"])) if block == "PTN" else None
        for method in ("euler", "rk4", "matexp"):
            for name, u in INPUTS.items():
                ys = simulate(num, den, method, u, H, STEPS, ss)
                lines.append("case %s %s %s %r %d %s" % (block, method, name, H, STEPS,
                                                         fmt_params(p)))
                lines.append(" ".join(repr(y) for y in ys))
    return lines


ZCASES = [
    # b and a ascending in z; sample time T = j h
    ({"m": 0, "n": 1, "b0": 1.0, "a0": 0.0, "a1": 1.0}, 1),              # 1/z
    ({"m": 2, "n": 2, "b0": 0.1, "b1": 0.2, "b2": 0.3,
      "a0": 0.25, "a1": -0.9, "a2": 1.5}, 1),                             # feed-through
    ({"m": 1, "n": 3, "b0": 0.05, "b1": 0.1,
      "a0": -0.1, "a1": 0.3, "a2": -0.6, "a3": 1.0}, 3),                  # sampled every 3 steps
]


def ztf_table():
    """Sample s of a block with T = j h happens at step s j. Its state update uses the input
    held at the first step of the period, v_s = u((s-1) j h); its feed-through uses the input
    present at the sampling step, w_s = u(s j h):
        x_s = A x_(s-1) + B v_s,   y_s = C x_s + d w_s.
    With G = b/a = d + Gsp this is y = z Gsp v + d w, and z Gsp is the proper function whose
    numerator is that of Gsp moved up one power: dlsim of it on v plus d w."""
    lines = []
    h, steps = 0.1, 60
    for p, j in ZCASES:
        m, n = int(p["m"]), int(p["n"])
        b = np.array([p["b%d" % i] for i in range(m + 1)])
        a = np.array([p["a%d" % i] for i in range(n + 1)])
        den = a[::-1]
        num = np.concatenate([np.zeros(n - m), b[::-1]])
        d = num[0] / den[0]
        strict = num - d * den
        num_shift = np.append(strict[1:], 0.0)
        samples = steps // j
        for name, u in INPUTS.items():
            v = np.array([u((s - 1) * j * h) for s in range(1, samples + 1)])
            w = np.array([u(s * j * h) for s in range(1, samples + 1)])
            _, y = dlsim((num_shift, den, 1.0), v)
            y = np.asarray(y).reshape(-1) + d * w
            out = [d * u(0.0)]
            for k in range(1, steps + 1):
                out.append(float(y[k // j - 1]) if k >= j else out[0])
            lines.append("case ZTF none %s %r %d T=%r %s" % (name, h, steps, j * h,
                                                            fmt_params(p)))
            lines.append(" ".join(repr(y) for y in out))
    return lines


def vanderpol_table():
    mu = 1.0
    x0 = [2.0, 0.0]
    t_end = 5.0
    sol = solve_ivp(lambda t, x: [x[1], mu * (1 - x[0] ** 2) * x[1] - x[0]], (0, t_end), x0,
                    rtol=1e-12, atol=1e-14, method="DOP853", dense_output=True)
    ts = np.linspace(0, t_end, 11)
    xs = sol.sol(ts)
    return ["vanderpol mu=%r x1=%r x2=%r t_end=%r" % (mu, x0[0], x0[1], t_end),
            " ".join(repr(float(t)) for t in ts),
            " ".join(repr(float(v)) for v in xs[0]),
            " ".join(repr(float(v)) for v in xs[1])]


def write(name, lines):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write("linear_responses.txt", linear_table())
    write("ztf_responses.txt", ztf_table())
    write("vanderpol.txt", vanderpol_table())
