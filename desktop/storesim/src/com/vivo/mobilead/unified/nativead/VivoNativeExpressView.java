package com.vivo.mobilead.unified.nativead;

import android.content.Context;
import android.view.View;

/** The view a native template ad is rendered into. */
public class VivoNativeExpressView extends View {
    public VivoNativeExpressView(Context context) {
        super(context);
    }
}
