package com.storelayer.tests;

import android.app.Activity;

/** A host player class of another name, for the host player setting. */
public class OtherPlayer {
    public static Activity activity;

    public static void set(Activity current) {
        activity = current;
    }
}
