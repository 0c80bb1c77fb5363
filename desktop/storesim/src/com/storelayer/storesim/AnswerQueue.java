package com.storelayer.storesim;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;

/**
 * The answers scripted for one kind of call. Calls take the written answers in order, one each;
 * when none is left, the standing answer answers: the last one taken (the default before any),
 * or, once a model is set, a fresh draw from the model for every call.
 */
final class AnswerQueue {
    private final Answer defaultAnswer;
    private final Deque<Answer> queued = new ArrayDeque<>();
    private Answer standing;
    private AnswerModel model;

    AnswerQueue(Answer defaultAnswer) {
        this.defaultAnswer = defaultAnswer;
        standing = defaultAnswer;
    }

    void script(Answer answer) {
        queued.addLast(answer);
    }

    /** Every later call with nothing queued draws from `drawn`. */
    void model(AnswerModel drawn) {
        model = drawn;
    }

    Answer next() {
        if (!queued.isEmpty()) {
            Answer answer = queued.removeFirst();
            if (model == null) standing = answer;
            return answer;
        }
        return model != null ? model.draw() : standing;
    }

    /** The answers written and never taken, as their labels. */
    List<String> unused() {
        List<String> labels = new ArrayList<>();
        for (Answer answer : queued) labels.add(answer.label);
        return labels;
    }

    void reset() {
        queued.clear();
        standing = defaultAnswer;
        model = null;
    }
}
