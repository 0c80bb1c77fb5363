package com.storelayer.desktop;

import android.app.Application;
import android.content.Context;

/** The application of a DesktopContext, attached to it as the platform attaches one. */
final class DesktopApplication extends Application {
    DesktopApplication(Context base) {
        attachBaseContext(base);
    }

    @Override
    public Context getApplicationContext() {
        return this;
    }
}
