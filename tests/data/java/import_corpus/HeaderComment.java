/*
 * Copyright (c) 2001 Somebody.
 * All rights reserved.
 */
// A line after the licence.
package corpus;

import java.util.List;
import java.util.ArrayList;

// Between imports and the class.
public class HeaderComment {
  List<String> items = new ArrayList<String>();

  int count() {
    return items.size();
  }
}
