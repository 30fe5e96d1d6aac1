#!/usr/bin/python3
"""A model of the evolution strategy written from its definition, used to check the C++ run
generation for generation. Precision rules (the same as stated in studies/EsRandom.h and
studies/EvolutionStrategy.h): strategy numbers are float32; expressions are evaluated in 80-bit
(numpy longdouble) from their float operands and rounded to float32 where they are stored;
ln and exp are the long double ones; the generator states are longdouble integers.

With --stats, writes tests/data/studies/es_stats.txt instead: 40 seeds each of sphere n = 2, 5,
10 and Rosenbrock n = 2 over 500 generations (see stats()).

Writes tests/data/studies/es_runs.txt: for each case a header line
"case <goal> n=<n> seed=<seed> ngen=<ngen>" and one line per generation:
"<gen> <nEval> <nEvalAtBest> <BestQ bits> <BestX bits ...>" (float32 bit patterns in hex).
"""
import os
import sys
import numpy as np
from es_reference import Stream

L = np.longdouble
f32 = np.float32
ALPHA = f32(0.85)


def F(x):
    return f32(x)


def log10f(x):
    return F(np.log(L(max(x, f32(1e-35)))) * L("0.4342944819"))


def pow10f(x):
    return F(np.exp(L(x) * L("2.3025850930112863")))


def signed_power(base, e):
    if base > 0:
        return F(np.power(L(base), L(e)))
    if base < 0:
        return F(-np.power(L(-base), L(e)))
    return f32(1) if e == 0 else f32(0)


def sort_with_tags(values, tags):
    n = len(values)
    for p in range(n, 1, -1):
        swapped = False
        for j in range(p - 1):
            if values[j] > values[j + 1]:
                values[j], values[j + 1] = values[j + 1], values[j]
                tags[j], tags[j + 1] = tags[j + 1], tags[j]
                swapped = True
        if not swapped:
            break


class Ind:
    def __init__(self, n):
        self.pending = 0
        self.niche = 0
        self.from_best = 0
        self.is_best = 0
        self.x0 = [f32(0)] * (n + 1)
        self.x = [f32(0)] * (n + 1)
        self.last_delta = [f32(0)] * (n + 1)
        self.better = 0
        self.better_f = 0
        self.s0 = [f32(0)] * (n + 1)
        self.s = [f32(0)] * (n + 1)
        self.same = [0] * (n + 1)
        self.q = f32(0)
        self.mut_count = 0
        self.muts = [0] * (n + 1)
        self.succ = [0] * (n + 1)
        self.last_mut = [0] * (n + 1)
        self.last_succ = [0] * (n + 1)
        self.hist = [0] * (n + 1)
        self.niche_ratio = f32(0)

    def copy(self):
        c = Ind.__new__(Ind)
        for k, v in self.__dict__.items():
            setattr(c, k, list(v) if isinstance(v, list) else v)
        return c


class ES:
    def __init__(self, goal, n, xs, ss, lo, up, seed, ngen, ninds=20, nmut=5, nnisch=3, letal=1.0, soll=0.0, qmin=0.0):
        self.goal, self.n = goal, n
        self.nind, self.nmut, self.ngen, self.nnisch = ninds, nmut, ngen, nnisch
        self.letal, self.soll, self.qmin = f32(letal), f32(soll), f32(qmin)
        self.seed = seed
        self.sqrtn10 = int(np.rint(10 * np.sqrt(L(n))))
        self.pop = [Ind(n) for _ in range(ninds + 1)]
        self.off = [[Ind(n) for _ in range(ninds + 1)] for _ in range(5)]
        self.start = [Ind(n) for _ in range(ninds + 1)]
        self.best_idx, self.best_q, self.best_gen = 0, f32(0), 0
        self.best_x, self.best_s = [f32(0)] * (n + 1), [f32(0)] * (n + 1)
        self.ranking = [0] * (ninds + 1)
        self.last_best_x = [f32(0)] * (n + 1)
        self.best_unchanged, self.niche_best = 0, False
        self.gen = self.neval = self.neval_at_best = 0
        self.global_best = f32(1e35)
        self.xlow = [f32(0)] + [f32(v) for v in lo]
        self.xup = [f32(0)] + [f32(v) for v in up]
        self.xstart = [f32(0)] + [f32(v) for v in xs]
        self.sstart = [f32(0)] + [f32(v) for v in ss]
        self.smin, self.smax = f32(1e-4), f32(100)
        self.converged, self.variant, self.div_variant = False, 0, 0
        self.low_div, self.niching = True, False
        for i in range(1, ninds + 1):
            p = self.pop[i]
            p.x0, p.x = list(self.xstart), list(self.xstart)
            p.s0, p.s = list(self.sstart), list(self.sstart)
            p.mut_count = n
        self.s1 = Stream(L(seed))
        self.s2 = Stream(L(seed) * L("0.1"))
        self.log = []

    # ---- draws
    def gauss(self, st, mean, sigma):
        total = f32(0)
        for _ in range(12):
            total = f32(total + st.uniform(0, 1))
        return F((L(total) - 6) * L(f32(sigma)) + L(f32(mean)))

    def ridx(self, st, n):
        u = L(st.uniform(0.01, 0.99))
        return int(np.rint(u * n + L(0.5)))

    def rate(self, ind, k):
        if ind.muts[k] < 1:
            return f32(0.5)
        return F(L(ind.succ[k]) / ind.muts[k])

    def niche_dist(self, ind):
        d2 = f32(0)
        for k in range(1, self.n + 1):
            d = L(ind.x[k]) - L(self.best_x[k])
            d2 = F(L(d2) + d * d)
        return signed_power(F(np.sqrt(L(d2))), f32(2))

    # ---- operators
    def accept(self, slot, c, p, factor):
        was = p.is_best
        c.is_best = 1
        c.better = int(c.q < p.q)
        c.better_f = int(L(c.q) * L(f32(factor)) < L(p.q))
        if c.better:
            p.is_best = 0
        B, Fb, b = c.better, c.better_f, slot == self.best_idx
        c.pending = int((B and (Fb or b)) or (not B and Fb and not was and not b))

    def mutate_steps(self, ind):
        for _ in range(ind.mut_count):
            k = self.ridx(self.s2, self.n)
            spread = F(L("0.1") * L(ind.s[k]))
            ind.s[k] = F(L(ind.s[k]) + L(self.gauss(self.s2, 0, spread)))

    def mutate_x(self, ind, mutated):
        n = self.n
        rates = [self.rate(ind, k) for k in range(1, n + 1)]
        order = list(range(1, n + 1))
        sort_with_tags(rates, order)
        lo, hi = 0, n - 1
        j = 0
        while j < ind.mut_count and lo <= hi:
            if j % 2 == 0:
                k = order[lo]; lo += 1
            else:
                k = order[hi]; hi -= 1
            mutated[k] = 1
            x = F(L(ind.x[k]) + L(self.gauss(self.s1, 0, ind.s[k])))
            if x < self.xlow[k]:
                x = self.xlow[k]
            if x > self.xup[k]:
                x = self.xup[k]
            ind.x[k] = x
            j += 1

    def niche_check(self, i):
        ind = self.pop[i]
        D = self.niche_dist(ind)
        r = f32(0) if D == 0 else F((L(ind.q) - L(self.best_q)) / L(D))
        if ind.niche_ratio < r:
            ind.pending = 0
        else:
            ind.niche_ratio = r
            self.off[4][i] = ind.copy()

    def evaluate(self, x):
        return f32(self.goal(x, self.n))

    def mutation_series(self):
        i = self.ridx(self.s1, self.nind)
        self.pop[i].pending = 1
        attempts = 0
        while attempts < 3 and self.pop[i].pending:
            ind = self.pop[i]
            self.ridx(self.s1, 1)
            ind.better, ind.better_f = 0, 1
            parent = ind.copy()
            parent.pending = 0
            mutated = [0] * (self.n + 1)
            self.mutate_steps(ind)
            self.mutate_x(ind, mutated)
            ind.q = self.evaluate(ind.x)
            self.neval += 1
            self.accept(i, ind, parent, self.letal)
            if i == self.best_idx and not ind.pending:
                self.off[4][i] = ind.copy()
                self.off[4][i].pending = 1
            if ind.niche:
                self.niche_check(i)
            if not ind.pending:
                self.pop[i] = parent
                ind = parent
            for k in range(1, self.n + 1):
                if not mutated[k]:
                    continue
                ind.muts[k] += 1
                ind.last_mut[k] = self.gen
                if ind.better:
                    ind.hist[k] = 1
                    ind.succ[k] += 1
                    ind.last_succ[k] = self.gen
                else:
                    ind.hist[k] = 0
            self.adapt_steps(i, mutated)
            self.adapt_mut_count(i)
            self.rank()
            self.record_change(i)
            attempts += 1

    def adapt_steps(self, i, mutated):
        ind = self.pop[i]
        a = L(ALPHA)
        s10 = self.sqrtn10

        def coin(up, down):
            if i != self.best_idx and self.s1.uniform(0.01, 0.99) < f32(0.5):
                return up
            return down

        for k in range(1, self.n + 1):
            if not mutated[k] or ind.muts[k] <= 0:
                continue
            d = ind.last_mut[k] - ind.last_succ[k] + 1
            rate = f32(ind.hist[k])
            q = F(abs(L(ind.last_delta[k]) / (L("1e-10") + L(ind.s[k]))))
            same = ind.same[k]
            if d == 1 or rate > f32(0.2):
                g = 1 / a if same else a
            elif d <= s10:
                g = 1 / a if q >= (a if same else 2 * a) else a
            elif d <= 5 * s10:
                g = a
            elif d <= 7 * s10:
                g = coin(1 / a, a)
            elif d <= 9 * s10:
                g = coin(np.sqrt(1 / a), np.sqrt(a))
            elif d == 11 * s10:
                ratio = L(ind.s0[k]) / (L("1e-10") + L(ind.s[k]))
                g = ratio * L("0.01") if ind.s0[k] <= ind.s[k] else ratio * 10
            else:
                g = coin(1 / a, a)
            ind.s[k] = F(L(ind.s[k]) * g)
            if ind.s[k] < L(self.smin) * L(ind.s0[k]):
                ind.s[k] = F(L(pow10f(F(L("0.5") * L(log10f(self.smax))))) * L(ind.s0[k]))
            elif ind.s[k] > L(self.smax) * L(ind.s0[k]):
                ind.s[k] = F(L(pow10f(F(L("0.5") * L(log10f(self.smin))))) * L(ind.s0[k]))

    def adapt_mut_count(self, i):
        ind = self.pop[i]
        n = self.n
        total = f32(0)
        for k in range(1, n + 1):
            total = F(L(total) + L(self.rate(ind, k)))
        mean = F(L(total) / n)
        count = int(np.rint(3 * L(mean) * n))
        ind.mut_count = n if (count > n or count < 2) else count

    def rank(self):
        q = [self.pop[i].q for i in range(1, self.nind + 1)]
        tags = list(range(1, self.nind + 1))
        sort_with_tags(q, tags)
        self.ranking = [0] + tags
        self.converged = q[0] == q[-1]
        t, best = tags[0], q[0]
        prev = self.best_idx
        if best != self.global_best or t != self.best_idx:
            self.best_idx, self.best_q = t, best
            self.best_x, self.best_s = list(self.pop[t].x), list(self.pop[t].s)
            self.best_gen, self.neval_at_best = self.gen, self.neval
        if best < self.global_best or (best == self.global_best and t != prev):
            self.global_best = best

    def record_change(self, i):
        ind, st = self.pop[i], self.start[i]
        if all(ind.x[k] == st.x[k] for k in range(1, self.n + 1)):
            return
        for k in range(1, self.n + 1):
            delta = F(L(ind.x[k]) - L(st.x[k]))
            if delta != 0:
                ind.same[k] = int(L(ind.last_delta[k]) / L(delta) > 0)
            ind.last_delta[k] = delta

    def invert_steps(self):
        ind = self.pop[self.ridx(self.s1, self.nind)]
        for _ in range(3):
            copy = list(ind.s)
            self.ridx(self.s1, 1)
            a = self.ridx(self.s1, self.n)
            b = self.ridx(self.s1, self.n)
            if a == b:
                continue
            a, b = min(a, b), max(a, b)
            for k in range(b - a + 1):
                ind.s[a + k] = copy[b - k]

    def select_copy(self):
        self.ridx(self.s1, 1)
        span = abs(L(self.best_q))
        tol = (L("1.1") - L("0.5")) * span
        for _ in range(2):
            c = self.ridx(self.s1, self.nind)
            ind = self.pop[c]
            if not ind.is_best and L(ind.q) <= L(self.best_q) + tol and tol > 0 and not self.off[1][c].pending:
                ind.pending = 1
                self.off[1][c] = ind.copy()
                return

    def diversity(self):
        m = self.nind
        if self.soll > 0:
            dup = 0
            for i in range(2, m + 1):
                for j in range(1, i):
                    if all(self.pop[i].x[k] == self.pop[j].x[k] for k in range(1, self.n + 1)):
                        dup += 1
                        break
            self.low_div = L(m - dup) / m <= L(self.soll)
            self.variant = 1 if self.low_div else 0
            self.div_variant = self.variant
        if self.nnisch <= 0:
            return
        self.niching = True
        self.variant = self.div_variant
        if not self.niche_best or self.best_unchanged >= 10:
            if self.gen > 1:
                self.niche_best = (not self.converged) and bool(self.pop[self.best_idx].niche)
                if self.niche_best:
                    self.niching, self.variant = False, 0
        else:
            self.niching, self.variant = False, 0
        if not self.niching:
            for i in range(1, m + 1):
                self.pop[i].niche = 0

    def mark_niches(self):
        m = self.nind
        for i in range(1, m + 1):
            self.pop[i].niche = 0
        for _ in range(self.nnisch):
            best, chosen = f32(1e35), 1
            for i in range(1, m + 1):
                ind = self.pop[i]
                if ind.niche:
                    continue
                D = self.niche_dist(ind)
                if D == 0:
                    chosen = i
                    continue
                r = F((L(ind.q) - L(self.best_q)) / (L("1e-10") + L(D)))
                if r <= best:
                    chosen, best = i, r
            self.pop[chosen].niche = 1
            self.pop[chosen].niche_ratio = best

    def replace_worst(self):
        m = self.nind
        for st in range(1, 5):
            for i in range(1, m + 1):
                off = self.off[st][i]
                if not off.pending:
                    continue
                off.niche = 0
                self.ridx(self.s1, 1)
                for r in range(m, 0, -1):
                    t = self.ranking[r]
                    self.accept(t, off, self.pop[t], 1.0)
                    if off.pending and not self.pop[t].niche:
                        self.pop[t] = off.copy()
                        self.pop[t].pending = 0
                        if st == 4:
                            self.pop[t].from_best = 1
                        self.rank()
                        break

    def replace_parent(self):
        m = self.nind
        for i in range(1, m + 1):
            for st in range(1, 5):
                off = self.off[st][i]
                if not off.pending:
                    continue
                off.niche = 0
                self.accept(i, off, self.pop[i], 1.0)
                if not off.pending:
                    continue
                self.pop[i] = off.copy()
                self.pop[i].pending = 0
                if st == 4:
                    self.pop[i].from_best = 1
                self.rank()

    def update_best_unchanged(self):
        best = self.pop[self.best_idx]
        if self.gen == 1:
            self.best_unchanged = 0
        else:
            same = all(best.x[k] == self.last_best_x[k] for k in range(1, self.n + 1))
            self.best_unchanged = self.best_unchanged + 1 if same else 0
        self.last_best_x = list(best.x)

    def mark_best(self):
        m = self.nind
        for i in range(1, m + 1):
            ind = self.pop[i]
            ind.is_best = 1
            k = 1
            while k <= m and ind.is_best:
                o = self.pop[k]
                o.better = int(o.q < ind.q)
                o.better_f = o.better
                if o.better:
                    ind.is_best = 0
                k += 1

    # ---- run
    def run(self):
        for i in range(1, self.nind + 1):
            ind = self.pop[i]
            for k in range(1, self.n + 1):
                if i > 1:
                    ind.x0[k] = self.gauss(self.s1, self.xstart[k], self.sstart[k])
            ind.x = list(ind.x0)
        for i in range(1, self.nind + 1):
            ind = self.pop[i]
            if i > 1 and all(ind.x[k] == self.pop[i - 1].x[k] for k in range(1, self.n + 1)):
                ind.q = self.pop[i - 1].q
            else:
                ind.q = self.evaluate(ind.x)
            self.neval += 1  # a slot taken over without a run counts too: nInd after this loop
            self.record_change(i)
        self.rank()
        self.update_best_unchanged()
        self.mark_best()
        while not (self.best_q <= self.qmin or self.gen == self.ngen):
            self.generation()

    def generation(self):
        self.gen += 1
        self.start = [p.copy() for p in self.pop]
        self.update_best_unchanged()
        m = self.nind
        sel = self.nmut // 2 + 1
        for i in range(1, m + 1):
            self.off[4][i].pending = 0
            self.pop[i].from_best = 0
        count = self.nmut + 2 * sel if self.converged else self.nmut
        for _ in range(count):
            self.mutation_series()
            self.invert_steps()
        selection_on = not (self.soll > 0 and self.low_div)
        for st in range(1, 4):
            for i in range(1, m + 1):
                self.off[st][i].pending = 0
        if not self.converged:
            for _ in range(sel):
                if selection_on:
                    self.select_copy()
        self.diversity()
        if self.niching:
            self.mark_niches()
        if self.variant == 0:
            self.replace_worst()
        else:
            self.replace_parent()
        self.mark_best()
        bits = [f"{int(f32(v).view(np.uint32)):08X}" for v in [self.best_q] + self.best_x[1:]]
        self.log.append(f"{self.gen} {self.neval} {self.neval_at_best} " + " ".join(bits))


def sphere(x, n):
    return float(sum(float(x[k]) * float(x[k]) for k in range(1, n + 1)))


def rosenbrock(x, n):
    a = 1 - float(x[1])
    b = float(x[2]) - float(x[1]) * float(x[1])
    return a * a + 100 * b * b


CASES = [("sphere", 2, 12345, 60), ("sphere", 5, 2, 40), ("rosenbrock", 2, 999999, 60), ("sphere", 3, 1, 30)]


def stats(seeds_per_goal):
    """Final best Q and evaluations up to the first best Q <= 1e-4 (the total when never
    reached) for sphere n = 2, 5, 10 and Rosenbrock n = 2, default settings, 500 generations."""
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "studies", "es_stats.txt")
    lines = []
    for goal, n in [("sphere", 2), ("sphere", 5), ("sphere", 10), ("rosenbrock", 2)]:
        fn = sphere if goal == "sphere" else rosenbrock
        for seed in range(1000, 1000 + seeds_per_goal):
            xs = [3.0] * n if goal == "sphere" else [-1.2, 1.0]
            ss = [0.3] * n if goal == "sphere" else [0.12, 0.1]
            es = ES(fn, n, xs, ss, [-10.0] * n, [10.0] * n, seed, 500)
            es.run()
            reached = next((int(l.split()[2]) for l in es.log if f32(np.uint32(int(l.split()[3], 16)).view(np.float32)) <= f32(1e-4)), es.neval)
            lines.append(f"{goal} {n} {seed} {int(f32(es.best_q).view(np.uint32)):08X} {reached} {es.neval}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--stats":
        stats(40)
        return
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "studies", "es_runs.txt")
    lines = []
    for goal, n, seed, ngen in CASES:
        fn = sphere if goal == "sphere" else rosenbrock
        xs = [3.0] * n if goal == "sphere" else [-1.2, 1.0]
        ss = [0.3] * n if goal == "sphere" else [0.12, 0.1]
        es = ES(fn, n, xs, ss, [-10.0] * n, [10.0] * n, seed, ngen)
        es.run()
        lines.append(f"case {goal} n={n} seed={seed} ngen={ngen}")
        lines += es.log
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
