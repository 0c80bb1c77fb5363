package com.storelayer.tests;

import android.app.Activity;

/** An activity whose package name cannot be read, so that what needs it fails. */
public class BrokenActivity extends Activity {
    @Override
    public String getPackageName() {
        throw new IllegalStateException("package name unavailable");
    }
}
