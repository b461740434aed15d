// -[KeepHeading]-
/*
 * Billing module - hand-written heading kept across regeneration.
 * Author: Grünwald & Söhne, 2024
 */

// -[Copyright]-
/*
 * Copyright (c) 2024 Example Billing Ltd. All rights reserved.
 * Generated code: do not edit outside the Keep sections and method bodies.
 */

package com.example.billing;

import java.util.ArrayList;
import java.util.List;
import java.io.Serializable;

// -[KeepBeforeClass]-
import java.math.BigDecimal;
import java.util.Map;   // used by totalsByCurrency

// -[Class]-
/**
 * An invoice with its lines; totals are computed on demand.
 * @author generator
 */
public class Invoice extends Document implements Serializable, Comparable<Invoice>
{
// -[KeepWithinClass]-
	private static final long serialVersionUID = 0x1F2E3D4CL;
	private static final double VAT_RATE = 1.5e-1d;
	private transient int cachedHash = 017;

	@Override
	public String toString() { return "Invoice{" + number + ", lines=" + lines.size() + '}'; }

// -[Fields]-
    private String number;
    private List<InvoiceLine> lines = new ArrayList<InvoiceLine>();
    protected char separator = '\t';
    protected char marker = '\u0041';
    public static final String EMPTY = "";
    public static final String QUOTED = "say \"hello\"\\ // not a comment /* nor this */";

// -[Methods]-
    /**
     * Adds a line to the invoice.
     * @param line the line, never null
     */
    public void addLine(InvoiceLine line)
    {
        if (line == null) {
            throw new IllegalArgumentException("line must not be null");
        }
        lines.add(line);
        cachedHash = 0;
    }

    /** The total of all lines, before tax. */
    public BigDecimal total()
    {
        BigDecimal sum = BigDecimal.ZERO;
        for (int i = 0; i < lines.size(); i++) {
            sum = sum.add(lines.get(i).amount());   // } a brace in a comment
        }
        /* a block comment with a { brace and a -[Fake]- marker
           spanning lines */
        return sum;
    }

    public int compareTo(Invoice other)
    {
        int shifted = number.hashCode() >>> 3;
        shifted >>= 1;
        shifted <<= 2;
        return number.compareTo(other.number) != 0 ? number.compareTo(other.number) : (shifted & 0xff);
    }

    public synchronized boolean isEmpty()
    {
        return lines.isEmpty() && !(separator == '\'' || marker == '"');
    }
}
