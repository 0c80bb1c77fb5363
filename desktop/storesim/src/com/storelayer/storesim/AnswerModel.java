package com.storelayer.storesim;

import java.util.SplittableRandom;

/**
 * A store that answers each call when it comes: the first answer (a fill, a login, ...) with
 * probability `fillRate`, else the other, each after a latency drawn from [latencyLo, latencyHi]. The generator is
 * seeded by the scenario, so the same seed draws the same answers.
 */
final class AnswerModel {
    private final double fillRate;
    private final long latencyLo;
    private final long latencyHi;
    private final Answer fill;
    private final Answer failure;
    private final SplittableRandom random;

    AnswerModel(double fillRate, long latencyLo, long latencyHi, Answer fill, Answer failure,
            long seed) {
        if (fillRate < 0 || fillRate > 1) throw new IllegalArgumentException("fill rate 0..1");
        if (latencyLo < 0 || latencyHi < latencyLo)
            throw new IllegalArgumentException("latency range");
        this.fillRate = fillRate;
        this.latencyLo = latencyLo;
        this.latencyHi = latencyHi;
        this.fill = fill;
        this.failure = failure;
        this.random = new SplittableRandom(seed);
    }

    Answer draw() {
        // Both draws happen on every call, so that one answer's outcome never shifts the next.
        boolean fills = random.nextDouble() < fillRate;
        long latency = latencyLo == latencyHi ? latencyLo
                                              : latencyLo + random.nextLong(latencyHi - latencyLo + 1);
        return (fills ? fill : failure).withLatency(latency);
    }
}
