package com.storelayer.storesim;

import java.util.ArrayList;
import java.util.List;

/**
 * The answers scripted for one kind of call. Calls take them in order and the last one stays
 * for every later call. Until something is scripted the default answers; the first script
 * replaces it.
 */
final class AnswerQueue {
    private final Answer defaultAnswer;
    private final List<Answer> answers = new ArrayList<>();
    private boolean scripted;

    AnswerQueue(Answer defaultAnswer) {
        this.defaultAnswer = defaultAnswer;
        answers.add(defaultAnswer);
    }

    void script(Answer answer) {
        if (!scripted) {
            answers.clear();
            scripted = true;
        }
        answers.add(answer);
    }

    Answer next() {
        return answers.size() > 1 ? answers.remove(0) : answers.get(0);
    }

    void reset() {
        answers.clear();
        answers.add(defaultAnswer);
        scripted = false;
    }
}
