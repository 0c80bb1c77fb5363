package com.storelayer.storesim;

import java.util.ArrayList;
import java.util.List;

/**
 * The answers scripted for one kind of call. Calls take them in order and the last one stays
 * for every later call. Until something is scripted the default answers; the first script
 * replaces it, and a script that comes after the last answer has been used replaces that one,
 * so a script always answers the next call that nothing else is queued for.
 */
final class AnswerQueue {
    private final Answer defaultAnswer;
    private final List<Answer> answers = new ArrayList<>();
    private boolean scripted;
    // The only answer left has answered a call already.
    private boolean lastUsed;

    AnswerQueue(Answer defaultAnswer) {
        this.defaultAnswer = defaultAnswer;
        answers.add(defaultAnswer);
    }

    void script(Answer answer) {
        if (!scripted || lastUsed) {
            answers.clear();
            scripted = true;
            lastUsed = false;
        }
        answers.add(answer);
    }

    Answer next() {
        if (answers.size() > 1) return answers.remove(0);
        lastUsed = true;
        return answers.get(0);
    }

    void reset() {
        answers.clear();
        answers.add(defaultAnswer);
        scripted = false;
        lastUsed = false;
    }
}
